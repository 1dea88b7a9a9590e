/*
 * Marks the intro as seen and saves that before asking for the intro scene, so later starts find
 * the key and do nothing.
 */
#include "scenes/first_start_intro.h"

#include "platform/store/settings_store.h"
#include "scenes/scene_hand_off.h"

void First_start_intro::on_start() {
    platform::Settings_store& store = platform::settings();
    if (Seen_key.empty() || store.has_key(Seen_key)) return;
    store.set_int(Seen_key, 1);
    store.save();
    scene_hand_off::load_now(engine(), 0, Intro_scene);
}
