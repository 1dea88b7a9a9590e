/*
 * Turns SIGTERM and SIGINT into a flag that the running loop can poll, while a guard object holds
 * the handlers.
 */
#include "platform/os/termination.h"

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t g_requested = 0;

extern "C" void on_termination_signal(int) {
    g_requested = 1;
}

}  // namespace

Termination_guard::Termination_guard() {
    // Cleared before the handlers go in, so a signal arriving right after is kept.
    g_requested = 0;
    previous_term_ = std::signal(SIGTERM, on_termination_signal);
    previous_int_ = std::signal(SIGINT, on_termination_signal);
}

Termination_guard::~Termination_guard() {
    // SIG_ERR is no handler to restore, so the default stands in.
    std::signal(SIGTERM, previous_term_ == SIG_ERR ? SIG_DFL : previous_term_);
    std::signal(SIGINT, previous_int_ == SIG_ERR ? SIG_DFL : previous_int_);
}

bool termination_requested() {
    return g_requested != 0;
}

}  // namespace platform
