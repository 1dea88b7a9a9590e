#pragma once
// The application's version string, as the version label shows it: the project version of the
// build ("0.1.0") unless the front end gives another (a store build number, for instance).

#include <string>
#include <string_view>

#include "platform/scene/engine.h"

namespace platform {

// The project version this build was made from.
std::string_view build_version();

class App_version : public Subsystem {
  public:
    explicit App_version(Engine& engine) : Subsystem(engine), version_(build_version()) {}

    // Never empty unless set so.
    const std::string& version() const { return version_; }
    void set_version(std::string version) { version_ = std::move(version); }

  private:
    std::string version_;
};

}  // namespace platform
