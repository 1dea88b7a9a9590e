#pragma once
// Opening a web address in the system browser. Only http and https addresses are opened; the
// system opener (xdg-open) is started as a program with the address as its one argument, never
// through a shell, so nothing in an address can become a command.
//
// An engine starts in recording mode: a headless run, a tool or a test never starts a process,
// and the accepted addresses are kept for reading. The window front end switches launching on.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/engine.h"

namespace platform {

// True for "http://" or "https://" (either case) followed by a host, with no spaces or control
// characters anywhere.
bool is_openable_url(std::string_view url);

// A started program, or why none was started.
struct Spawn_result {
    int pid = -1;
    // Names the program and the cause; empty on success.
    std::string error;
    bool ok() const { return pid > 0; }
};

// Starts `argv[0]` (looked up on PATH) with `argv` as its argument vector, without a shell and
// without waiting for it. The child's standard input is /dev/null.
Spawn_result spawn_process(const std::vector<std::string>& argv);
// Waits for a started program to end; its exit code, or -1 when it did not exit normally or
// is not a child of this process.
int wait_process(int pid);

enum class Url_open_mode { record, launch };

enum class Url_open_status { refused, recorded, launched, failed };

struct Url_open_result {
    Url_open_status status = Url_open_status::refused;
    // The opener's process when launched; -1 otherwise.
    int pid = -1;
};

class Url_opener : public Subsystem {
  public:
    explicit Url_opener(Engine& engine) : Subsystem(engine) {}

    Url_open_mode mode() const { return mode_; }
    void set_mode(Url_open_mode mode) { mode_ = mode; }
    // The opener's argument vector before the address; {"xdg-open"} on construction.
    const std::vector<std::string>& command() const { return command_; }
    void set_command(std::vector<std::string> command) { command_ = std::move(command); }

    // Opens `url` (recording or launching, as the mode says). An address that is not http or
    // https is refused with a log line; a failed start is logged too.
    Url_open_result open(std::string_view url);

    // The addresses accepted in recording mode, in order.
    const std::vector<std::string>& recorded() const { return recorded_; }

    // Collects openers that have ended, so that none is left a zombie.
    void end_frame() override;

  private:
    Url_open_mode mode_ = Url_open_mode::record;
    std::vector<std::string> command_{"xdg-open"};
    std::vector<std::string> recorded_;
    std::vector<int> children_;
};

// Opens `url` through the current engine's Url_opener; refused (logged) without an engine.
Url_open_result open_url(std::string_view url);

}  // namespace platform
