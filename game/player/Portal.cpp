/*
 * Moves an object with the throwing tag or "Teleported" to the linked exit's position when it
 * enters; others are ignored, and without an exit nothing moves.
 */
#include "game/player/Portal.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "game/common/tags.h"

namespace vorgo {

void Portal::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (!o.compareTag(tags::Throwing) && !o.compareTag("Teleported")) return;
    if (GameObject* exit = LinkedPortal.get()) o.transform().setPosition(exit->transform().position());
}

namespace {
const Registration reg = registerComponent<Portal>("Portal", [](auto& t) { t.field("LinkedPortal", &Portal::LinkedPortal); });
} // namespace

} // namespace vorgo
