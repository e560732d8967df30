/*
 * Swaps the box for a copy of its debris template on a matching trigger hit, then removes the box.
 * The broken_ flag lets only the first hit through, so one box leaves one set of debris.
 */
#include "game/world/CrackedBoxes.h"

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/tags.h"

namespace vorgo {

void CrackedBoxes::onTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    if (o.compareTag("Log") || (GrassFloor && o.compareTag(tags::GrassFloor))) burst();
}

void CrackedBoxes::burst() {
    if (broken_) return; // a second hit before the removal at the end of the frame
    broken_ = true;
    GameObject& self = gameObject();
    const Transform& t = self.transform();
    // Without a template the box is still removed, just with no debris.
    if (BoxDebris) {
        GameObject* copy = world().spawn(*BoxDebris, t.position(), t.rotation());
        // spawn is given only position and rotation, so the scale is carried over separately.
        if (copy) copy->transform().setLocalScale(t.localScale());
        boxDebris = copy;
    }
    world().remove(&self);
}

namespace {
const Registration reg = registerComponent<CrackedBoxes>("CrackedBoxes", [](auto& t) {
    t.field("BoxDebris", &CrackedBoxes::BoxDebris);
    t.field("GrassFloor", &CrackedBoxes::GrassFloor);
    t.field("boxDebris", &CrackedBoxes::boxDebris);
});
} // namespace

} // namespace vorgo
