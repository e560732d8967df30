/*
 * Collects the zone's child objects as waypoints at the start and hands them to the enemy's brain
 * when the player enters, unless the player is already its target.
 */
#include "game/antagonist/StalkZones.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/common/tags.h"

namespace vorgo {

void StalkZones::onStart() {
    // The list is also a registered field, so entries already in it are dropped before collecting.
    Waypoints.clear();
    for (GameObject* child : gameObject().children())
        Waypoints.push_back(child);
}

void StalkZones::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player)) return;
    GameObject* vorgo = world().findWithTag(tags::Enemy);
    if (!vorgo) return;
    auto* brain = vorgo->getComponent<AICharacterControl>();
    if (!brain) return;
    if (brain->target.get() == &other.gameObject()) return; // chasing him
    brain->Waypoints = Waypoints;                           // his own copy
    // The old target is switched off and cleared before StartWalk, so the walk begins with the new
    // waypoints and no target.
    if (GameObject* t = brain->target.get()) t->setActive(false);
    brain->target = ObjectRef();
    brain->StartWalk();
}

namespace {
const Registration reg = registerComponent<StalkZones>(
    "StalkZones", [](auto& t) { t.field("Waypoints", &StalkZones::Waypoints); });
} // namespace

} // namespace vorgo
