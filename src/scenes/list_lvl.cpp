/*
 * Writes its build index into the shared load button, so the entry enabled last decides the
 * target.
 */
#include "scenes/list_lvl.h"

#include "scenes/load_scene.h"

void List_lvl::on_enable() {
    if (Script_load_scene) Script_load_scene->Scene_number = Scene_number;
}
