#pragma once
// A thing whose end others can notice: its token expires when it is destroyed.

#include <memory>

namespace platform {

// Base of everything a Ref can point at. The token lives exactly as long as the target is
// alive in the scene; the engine expires it when the target is destroyed.
class Tracked {
public:
    Tracked() : token_(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() = default;

    // False once the engine has destroyed this thing (Refs to it read empty from then on).
    bool alive() const { return token_ != nullptr; }
    std::weak_ptr<char> token() const { return token_; }

protected:
    void expire() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

}  // namespace platform
