/*
 * Floats a rigidbody on rivers. Trigger events record the river in `Water` and the contact in
 * `inWater`, and each stay event also applies the current. The physics step turns these into
 * buoyancy and drag, with `underWater` remembering which drag is in force inside a river.
 */
#include "game/world/SwimmingObject.h"

#include <cmath>

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigidbody.h"
#include "game/common/tags.h"
#include "game/world/River.h"

namespace vorgo {

void SwimmingObject::onStart() { m_Rigidbody = gameObject().getComponent<Rigidbody>(); }

void SwimmingObject::onTriggerStay(Collider& other) {
    GameObject& river = other.gameObject();
    if (!river.compareTag(tags::River)) return;
    Water = &river;
    if (Rigidbody* body = m_Rigidbody.get()) {
        const River* current = river.getComponent<River>();
        if (current) body->AddForce(river.transform().forward() * current->RiverPower);
    }
    // Set on each stay rather than on entry: where two rivers overlap, leaving one clears the flag
    // and the next stay in the other sets it again.
    inWater = true;
}

void SwimmingObject::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag(tags::River)) inWater = false;
}

void SwimmingObject::setDrag(Rigidbody& body, bool water) {
    body.drag = water ? underWaterDrag : airDrag;
    body.angularDrag = water ? underWaterAngularDrag : airAngularDrag;
}

void SwimmingObject::onPhysicsStep() {
    GameObject* water = Water.get();
    Rigidbody* body = m_Rigidbody.get();
    // Leaving a river clears only `inWater` and keeps `Water`, so the step gets past this check
    // and restores air drag below.
    if (!water || !body) return;
    if (!inWater) {
        // Out of the river counts as out of the water, so the next river (a neighbouring
        // stretch, say) gives water drag again.
        underWater = false;
        setDrag(*body, false);
        return;
    }
    const float surface = water->transform().position().y;
    floatersUnderWater = 0;
    for (const ObjectRef& ref : floaters) {
        const GameObject* floater = ref.get();
        if (!floater) continue;
        const Vec3 at = floater->transform().position();
        const float depth = at.y - surface;
        if (depth >= 0) continue;
        // At a floatingPower of 15, a floater 0.2 below the surface pushes up with 3 and one 0.4
        // below with 6. Each push acts at its floater's own point, so uneven depths also turn the
        // body.
        body->AddForceAtPosition(Vec3::up() * (floatingPower * std::fabs(depth)), at);
        ++floatersUnderWater;
        // The first submerged floater switches the drag; the others find the flag already set.
        if (!underWater) {
            underWater = true;
            setDrag(*body, true);
        }
    }
    // One submerged floater is enough to keep water drag; air drag returns when none is left
    // below.
    if (underWater && floatersUnderWater == 0) {
        underWater = false;
        setDrag(*body, false);
    }
}

namespace {
const Registration reg = registerComponent<SwimmingObject>("SwimmingObject", [](auto& t) {
    t.field("floaters", &SwimmingObject::floaters);
    t.field("underWaterDrag", &SwimmingObject::underWaterDrag);
    t.field("underWaterAngularDrag", &SwimmingObject::underWaterAngularDrag);
    t.field("airDrag", &SwimmingObject::airDrag);
    t.field("airAngularDrag", &SwimmingObject::airAngularDrag);
    t.field("floatingPower", &SwimmingObject::floatingPower);
    t.field("Water", &SwimmingObject::Water);
    t.field("m_Rigidbody", &SwimmingObject::m_Rigidbody);
    t.field("underWater", &SwimmingObject::underWater);
    t.field("inWater", &SwimmingObject::inWater);
    t.field("floatersUnderWater", &SwimmingObject::floatersUnderWater);
});
} // namespace

} // namespace vorgo
