/*
 * Forwards a scene cue to the particle effect, if one is set.
 */
#include "utilities/ps_activator.h"

void PS_activator::Play_PS() {
    if (PS) PS->play();
}
