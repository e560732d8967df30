/*
 * Registers the drawing components' fields by name and finds which material applies to an object
 * by walking up its parents.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/reflect.h"

namespace vorgo {

// The search starts at the object itself. A disabled Material counts as absent, so the walk
// continues past it to the next parent.
const Material* materialFor(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const Material* m = o->getComponent<Material>(); m && m->enabled()) return m;
    return nullptr;
}

namespace {
// A shape can be chosen by name only if it is listed here.
const Registration meshReg = registerComponent<MeshRenderer>("MeshRenderer", [](auto& t) {
    t.enumField("mesh", &MeshRenderer::mesh,
                {{"Box", BuiltinMesh::Box},
                 {"Sphere", BuiltinMesh::Sphere},
                 {"Capsule", BuiltinMesh::Capsule},
                 {"Cylinder", BuiltinMesh::Cylinder},
                 {"Cone", BuiltinMesh::Cone},
                 {"Plane", BuiltinMesh::Plane}});
});

const Registration materialReg = registerComponent<Material>("Material", [](auto& t) {
    t.field("color", &Material::color);
    t.field("texture", &Material::texture);
    t.field("emissive", &Material::emissive);
    t.field("unlit", &Material::unlit);
    t.field("smooth", &Material::smooth);
    t.field("doubleSided", &Material::doubleSided);
});
} // namespace

} // namespace vorgo
