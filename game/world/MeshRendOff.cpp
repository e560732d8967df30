/*
 * Turns off the MeshRenderer on its own object once, at start; an object without one is left as it
 * is.
 */
#include "game/world/MeshRendOff.h"

#include "engine/core/reflect.h"
#include "engine/render/mesh_renderer.h"

namespace vorgo {

void MeshRendOff::onStart() {
    if (MeshRenderer* r = gameObject().getComponent<MeshRenderer>()) r->setEnabled(false);
}

namespace {
const Registration reg = registerComponent<MeshRendOff>("MeshRendOff", [](auto&) {});
} // namespace

} // namespace vorgo
