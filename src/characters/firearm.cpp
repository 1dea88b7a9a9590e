/*
 * Spawns bullets whose flight follows the muzzle's rotation, since Bullet pushes along its own
 * forward direction.
 */
#include "characters/firearm.h"

void Firearm::Fire() {
    if (!Fire_point || !Bullet_prefab) return;
    const platform::Transform& muzzle = Fire_point->transform();
    engine().instantiate(Bullet_prefab, muzzle.position(), muzzle.rotation());
}
