#pragma once
// A hint shown while the pointer rests on an interface element. The scene's hint container
// "Description_hint" holds four boxes, one per quadrant ("Hint_up_left", "Hint_up_right",
// "Hint_down_left", "Hint_down_right"); entering the element shows the box of its anchor's
// quadrant with this element's text, at the anchor; leaving hides it.

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

class Description_hint : public platform::Behaviour {
  public:
    // The hint container, found when the behaviour starts.
    platform::Ref<platform::Scene_object> Obj_description_hint;
    // The box shown last.
    platform::Ref<platform::Scene_object> UI_hint;
    // The anchor: the box goes to its world position, and its local position (around its
    // parent's origin) picks the quadrant; the element itself when absent.
    platform::Ref<platform::Scene_object> Position_object;
    // The hint's text in the language files.
    std::string Folder_name = "Main_menu";
    std::string Indificator = "Menu";
    std::string Text_name = "Start";

    // The box for a local position: by strict signs of x and y; null when either is 0.
    static const char* Box_name(platform::Vec3 local);

    void on_start() override;
    void on_disable() override;
    void on_pointer_enter(const platform::Pointer_event&) override;
    void on_pointer_exit(const platform::Pointer_event&) override;
};
