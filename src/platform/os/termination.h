#pragma once
// A polite end on SIGTERM and SIGINT: while a guard lives, the signal only asks the run to end,
// and the front end's loop stops after its frame, so that what the player changed is saved on
// the way out (see User_data_session). Without a guard the signals act as they normally do.
// Linux: os/linux/termination.cpp. Android and iOS end an app through its lifecycle (the
// application's will-quit event), not these signals: their guard goes in os/android/, os/ios/.

namespace platform {

class Termination_guard {
public:
    // Clears an earlier request and takes over both signals until the guard ends.
    Termination_guard();
    // Gives the signals back their earlier handlers.
    ~Termination_guard();
    Termination_guard(const Termination_guard&) = delete;
    Termination_guard& operator=(const Termination_guard&) = delete;

private:
    void (*previous_term_)(int) = nullptr;
    void (*previous_int_)(int) = nullptr;
};

// True once SIGTERM or SIGINT came while a guard was living.
bool termination_requested();

}  // namespace platform
