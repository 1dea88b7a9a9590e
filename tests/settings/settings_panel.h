/*
 * Lets a test drive the settings controls without a scene file and read back what the menu raised.
 * The order is to construct the panel, add rows or save values while its object is inactive, and
 * then call `start()`, because saved values are shown at the start. A listener hooked up before
 * that also hears the lists raised as controls leave their construction values. The world must
 * outlive the panel, which holds a reference to it and plain pointers to components in it.
 */
#pragma once
// A settings panel built in code, its controls bound to it as the scene binds them, and a
// listener that writes down every list the panel raises, in order.

#include <string>
#include <vector>

#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "settings/setting_menu.h"
#include "support/test_world.h"

namespace test_support {

class Panel_listener : public platform::Behaviour {
  public:
    std::vector<std::string> heard;
    void effects(float v) { heard.push_back("effects " + number(v)); }
    void music(float v) { heard.push_back("music " + number(v)); }
    void language(int i) { heard.push_back("language " + std::to_string(i)); }
    void key() { heard.push_back("key"); }
    void reset() { heard.push_back("reset"); }

    void listen_to(Setting_menu& m) {
        m.Effect_sound_d.add(this, &Panel_listener::effects);
        m.Music_d.add(this, &Panel_listener::music);
        m.Language_d.add(this, &Panel_listener::language);
        m.Input_key_d.add(this, &Panel_listener::key);
        m.Reset_d.add(this, &Panel_listener::reset);
    }

  private:
    // `std::to_string` gives six decimals, which are trimmed so that tests can compare short text:
    // 0.25 goes from "0.250000" to "0.25", and 1 from "1.000000" to "1." to "1". The point stops
    // the trimming, so 10 keeps its zero.
    static std::string number(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
};

struct Settings_panel {
    explicit Settings_panel(Test_world& w) : world(w) {
        auto& o = w.inactive_object("Settings");
        menu = &o.add_component<Setting_menu>();
        effects = &control<platform::Slider>("Effects");
        music = &control<platform::Slider>("Music");
        alert = &control<platform::Toggle>("Alert");
        vibration = &control<platform::Toggle>("Vibration");
        language = &control<platform::Dropdown>("Language");
        // Positions count from 0, so a language value of 1 means "Eng".
        language->set_options({"Ru", "Eng", "Jap", "Ukr"});
        menu->Effect_sound_slider.reset(effects);
        menu->Music_slider.reset(music);
        menu->Alert_toggle.reset(alert);
        menu->Vibration_toggle.reset(vibration);
        menu->Language_option.reset(language);
        effects->on_value_changed.add_listener(menu, &Setting_menu::Sound_effect_control);
        music->on_value_changed.add_listener(menu, &Setting_menu::Sound_music_control);
        alert->on_value_changed.add_listener(menu, &Setting_menu::Alert_control);
        vibration->on_value_changed.add_listener(menu, &Setting_menu::Vibration_control);
        language->on_value_changed.add_listener(menu, &Setting_menu::Language_control);
    }

    // Wakes the panel and runs the frame in which it starts.
    void start() {
        menu->object().set_active(true);
        world.step_frames(1);
    }

    // Needs `menu` to be set already: the control becomes a child of the menu's object and so
    // stays inactive until `start()` wakes the panel.
    template <class T>
    T& control(const char* name) {
        return world.engine().create_child(menu->object(), name).add_component<T>();
    }

    Test_world& world;
    Setting_menu* menu = nullptr;
    platform::Slider* effects = nullptr;
    platform::Slider* music = nullptr;
    platform::Toggle* alert = nullptr;
    platform::Toggle* vibration = nullptr;
    platform::Dropdown* language = nullptr;
};

}  // namespace test_support
