#include "platform/app/application.h"

#include "platform/app/log.h"

namespace platform {

void Application::quit() {
    if (quit_requested_) return;
    quit_requested_ = true;
    log_info("the game asked to quit");
}

std::string_view Application::version() {
    return RAGSHOT_VERSION;
}

}  // namespace platform
