#pragma once
// A text that changes colour under the pointer and opens a web address when activated (bound
// to a button in the scene).

#include <string>

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/ui_text.h"

class Link : public platform::Behaviour {
  public:
    // The address Active opens; only http and https addresses are opened.
    std::string link = "https://example.com/";
    platform::Color color_enter{0, 1, 0, 1};
    platform::Color color_exit{0, 0, 0, 1};
    // The text whose colour changes; absent skips the change.
    platform::Ref<platform::Ui_text> Text_;

    void on_pointer_enter(const platform::Pointer_event&) override;
    void on_pointer_exit(const platform::Pointer_event&) override;
    // Asks the platform to open `link` in the system browser.
    void Active();
};
