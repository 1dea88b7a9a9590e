/*
 * Forwards the button press to Cannon::Fire, which ignores repeated presses.
 */
#include "launch/fire_cannon_button.h"

#include "launch/cannon.h"

void Fire_cannon_button::Fire_cannon() {
    if (Cannon* cannon = Cannon::Instance()) cannon->Fire();
}
