/*
 * Gathers the world's enabled mesh renderers and lights into one draw list and has the renderer
 * draw that list once for each active camera. draw() picks the cameras, calls collect() and hands
 * over the debug lines before the first drawScene(); every camera then shares the same list and
 * environment. texture() resolves material paths below the content folder, and its failures pile
 * up in problems_ until takeProblems() empties it.
 */
#include "engine/render/scene_drawer.h"

#include "engine/core/file_read.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"

namespace vorgo {

namespace {
const Color kDefaultGrey{0.72f, 0.72f, 0.72f, 1};

// Parent matrices times the local pose: right for scaled parents that are turned too.
Mat4 worldMatrix(const GameObject& o) {
    const Transform& t = o.transform();
    Mat4 local = Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
    return o.parent() ? worldMatrix(*o.parent()) * local : local;
}
}

SceneDrawer::SceneDrawer(Renderer& renderer, std::filesystem::path contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {}

// Runs for every textured item on every collect(), which stays cheap because the renderer answers
// repeated paths from its cache. A failure gives an empty handle, and the item is still listed
// with its material colour.
TextureHandle SceneDrawer::texture(const std::string& path) {
    std::string error;
    if (!isContentPath(path)) {
        // insert() reports true only for a path not seen before, so a bad path met every frame is
        // told once. reported_ is not emptied by takeProblems(), so taking the messages does not
        // bring them back.
        if (reported_.insert(path).second) problems_.push_back("texture " + path + ": paths are relative to the content folder and stay inside it");
        return {};
    }
    auto t = renderer_.loadTexture((contentDir_ / path).string(), &error);
    if (!t) {
        if (reported_.insert(path).second) problems_.push_back("texture " + path + ": " + error);
        return {};
    }
    return *t;
}

void SceneDrawer::collect(World& world, DrawList& out) {
    out.clear();
    for (MeshRenderer* r : world.findComponents<MeshRenderer>()) {
        if (!r->enabled()) continue;
        const GameObject& o = r->gameObject();
        DrawItem item;
        item.mesh = renderer_.builtinMesh(r->mesh);
        item.model = worldMatrix(o);
        item.layer = static_cast<std::uint32_t>(o.layer());
        if (const Material* m = materialFor(o)) {
            item.material.color = m->color;
            item.material.emissive = m->emissive;
            item.material.unlit = m->unlit;
            item.material.flatShading = !m->smooth;
            item.material.doubleSided = m->doubleSided;
            if (!m->texture.empty()) item.material.texture = texture(m->texture);
        } else {
            item.material.color = kDefaultGrey;
        }
        out.items.push_back(item);
    }
    for (Light* l : world.findComponents<Light>())
        if (l->enabled()) out.lights.push_back(l->drawLight());
}

int SceneDrawer::draw(World& world, const RenderSettings& settings, const DebugDraw* debug) {
    std::vector<Camera*> cameras = activeCameras(world);
    Environment env = settings.environment();
    if (cameras.empty()) {
        // Nothing looks at the scene (a menu): an empty view in the scene's fog colour.
        DrawCamera blank;
        blank.clearColor = settings.fog ? settings.fogColor : Color{0.08f, 0.1f, 0.16f, 1};
        list_.clear();
        renderer_.drawScene(list_, env, blank);
        return 0;
    }
    collect(world, list_);
    // Handed over once, outside the camera loop: the renderer keeps the lines for the whole frame,
    // so adding them per camera would pile up duplicates.
    if (debug)
        for (const DebugLine& l : debug->lines()) renderer_.debugLine(l.from, l.to, l.color);
    for (Camera* c : cameras) {
        DrawCamera cam = c->drawCamera();
        if (const ScreenFog* f = c->gameObject().getComponent<ScreenFog>(); f && f->enabled()) {
            cam.screenFog.enabled = true;
            cam.screenFog.color = f->color;
            cam.screenFog.tint = f->tint;
            cam.screenFog.density = f->density;
        }
        renderer_.drawScene(list_, env, cam);
    }
    return static_cast<int>(cameras.size());
}

} // namespace vorgo
