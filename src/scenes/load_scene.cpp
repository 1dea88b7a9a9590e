/*
 * Passes on both index and name; the hand-off functions prefer a name that is not empty.
 */
#include "scenes/load_scene.h"

#include "scenes/scene_hand_off.h"

void Load_scene::Load() {
    if (Type == Type_level_loading::Progressbar)
        scene_hand_off::to_loading_scene(engine(), Scene_number, Scene_name);
    else
        scene_hand_off::load_now(engine(), Scene_number, Scene_name);
}
