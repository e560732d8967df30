// Visible geometry. A MeshRenderer draws one built-in shape with the object's pose;
// models are templates whose child objects each carry a shape. Its look comes from the
// Material on the same object, else from the nearest parent with one, else plain grey.
// Disabling the renderer hides the shape while the object keeps working.
//
//   {"type": "MeshRenderer", "mesh": "Box"}
//   {"type": "Material", "color": "#c8a060", "texture": "textures/wood.png"}
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh_data.h"

namespace vorgo {

class MeshRenderer : public Component {
public:
    BuiltinMesh mesh = BuiltinMesh::Box;
};

class Material : public Component {
public:
    Color color{1, 1, 1, 1};       // alpha below 1 draws see-through
    std::string texture;           // file under the content folder; empty: none
    Color emissive{0, 0, 0, 1};    // glows without light (lamps, screens)
    bool unlit = false;            // colour and texture only, no lighting
    bool smooth = false;           // smooth normals; flat facets otherwise
    bool doubleSided = false;
};

// The material that applies to a renderer's object, or null for the default look.
const Material* materialFor(const GameObject& object);

} // namespace vorgo
