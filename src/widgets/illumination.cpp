/*
 * Swaps the image's sprite and plays a one-shot sound on four pointer events, all through Show.
 * The start has to come first, since it finds the audio source and settles the default sprite that
 * leaving and releasing return to.
 */
#include "widgets/illumination.h"

#include "platform/base/log.h"
#include "platform/ui/ui_image.h"

void Illumination::on_start() {
    audioo.reset(get_component<platform::Audio_source>());
    if (!audioo && (Sound_enter || Sound_exit || Sound_homing))
        platform::log_warning(
            "Illumination on '" + object().name() +
            "': sounds are set but the object has no Audio_source; they stay silent");
    // Taken before any swap, or a highlighted sprite could be kept as the default.
    if (Sprite_def.empty())
        if (auto* image = get_component<platform::Ui_image>()) Sprite_def = image->sprite;
}

void Illumination::Show(const std::string& sprite,
                        const std::shared_ptr<const platform::Audio_clip>& sound) {
    if (auto* image = get_component<platform::Ui_image>()) image->sprite = sprite;
    if (sound && audioo) audioo->play_one_shot(sound);
}

void Illumination::on_pointer_enter(const platform::Pointer_event&) {
    if (!Sprite_enter.empty()) Show(Sprite_enter, Sound_enter);
}

void Illumination::on_pointer_exit(const platform::Pointer_event&) {
    if (!Sprite_enter.empty()) Show(Sprite_def, Sound_exit);
}

void Illumination::on_pointer_down(const platform::Pointer_event&) {
    if (!Sprite_homing.empty()) Show(Sprite_homing, Sound_homing);
}

void Illumination::on_pointer_up(const platform::Pointer_event&) {
    // Release goes back to Sprite_def even if the pointer is still over the button; Sprite_enter
    // returns with the next enter event.
    if (!Sprite_homing.empty()) Show(Sprite_def, Sound_homing);
}
