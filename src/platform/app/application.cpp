#include "platform/app/application.h"

#include "platform/base/log.h"

namespace platform {

void Application::quit() {
    if (quit_requested_) return;
    quit_requested_ = true;
    log_info("the game asked to quit");
}

}  // namespace platform
