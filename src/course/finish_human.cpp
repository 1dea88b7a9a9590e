/*
 * Turns a scene event into an animation change by setting a controller parameter that this class
 * never clears.
 */
#include "course/finish_human.h"

void Finish_human::End() {
    if (Anim) Anim->set_bool("End", true);
}
