/*
 * Gives its rigid body two impulses at the start, which add up to 3 up and 5 forward; without a
 * body it does nothing.
 */
#include "game/world/ForceGiver.h"

#include "engine/core/reflect.h"
#include "engine/physics/rigidbody.h"

namespace vorgo {

void ForceGiver::onStart() {
    Rigidbody* body = gameObject().getComponent<Rigidbody>();
    if (!body) return;
    const Transform& t = gameObject().transform();
    body->AddForce(t.up() * 3, ForceMode::Impulse);
    body->AddForce(t.forward() * 5, ForceMode::Impulse);
}

namespace {
const Registration reg = registerComponent<ForceGiver>("ForceGiver", [](auto&) {});
} // namespace

} // namespace vorgo
