// The OpenGL 3.3 renderer: meshes, textures, one frame's passes.
//
// Rules of use:
// - Create it, use it and destroy it on the thread whose GL 3.3 core context is current,
//   and destroy it before that context goes.
// - A frame: beginFrame(), then drawScene() once per camera (in the order the cameras
//   should paint), then drawOverlay() for the user interface, then endFrame(). Swap the
//   window after endFrame(); captureFrame() reads the image before the swap.
// - Debug lines added during a frame are drawn by every drawScene() of that frame and
//   dropped at endFrame().
// - The draw list and overlay quads are read during the call only; keep no pointers.
// - Failures are values: create() gives an error text, resource calls give invalid
//   handles or nullopt. GL errors are collected after each pass when checking is on.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/mesh_data.h"
#include "engine/render/render_types.h"

namespace vorgo {

struct RendererSettings {
#ifdef NDEBUG
    bool checkGlErrors = false;
#else
    bool checkGlErrors = true;  // glGetError after every pass in debug builds
#endif
    // Leave out items wholly behind the big opaque boxes in view (see occlusion.h); the
    // picture is the same either way.
    bool occlusionCulling = true;
};

struct TextureOptions {
    bool mipmaps = true;
    bool linear = true;   // false: nearest texel, crisp pixel art
    bool repeat = true;   // false: clamp to the edge (UI images, atlases)
};

class Renderer;

struct RendererResult {
    std::unique_ptr<Renderer> renderer;  // null on failure
    std::string error;
};

class Renderer {
public:
    static RendererResult create(const RendererSettings& settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Meshes. The built-in shapes are uploaded once at creation.
    MeshHandle builtinMesh(BuiltinMesh which) const;
    // Invalid handle if the data is empty or has an index out of range.
    MeshHandle createMesh(const MeshData& data);
    void destroyMesh(MeshHandle mesh);
    bool isValid(MeshHandle mesh) const;

    // Textures. Rows are top first. Mesh uv (0, 0) is the image's bottom-left; overlay
    // uv (0, 0) is its top-left. Alpha8 textures read as white with that alpha.
    // Loads once per path; later calls (also failed ones) answer from the cache.
    std::optional<TextureHandle> loadTexture(const std::string& path, std::string* error = nullptr);
    // The same with its own sampling (UI images clamp at their edges); cached apart.
    std::optional<TextureHandle> loadTexture(const std::string& path, const TextureOptions& options,
                                             std::string* error = nullptr);
    TextureHandle createTexture(const ImageView& image, const TextureOptions& options = {});
    // Replaces the pixels; a new size or format reallocates. False for a stale handle.
    bool updateTexture(TextureHandle texture, const ImageView& image);
    // For a glyph atlas that grows and changes: creates the texture on first use,
    // uploads again when `dirty`. Returns the handle to draw with (store it back).
    TextureHandle syncAtlas(TextureHandle atlas, const ImageView& coverage, bool dirty);
    // Uploads only the rows and columns [x0, x1) x [y0, y1) of `image`, which has the
    // texture's size and format. False for a stale handle or a mismatch.
    bool updateTextureRegion(TextureHandle texture, const ImageView& image, int x0, int y0, int x1, int y1);
    void destroyTexture(TextureHandle texture);
    bool isValid(TextureHandle texture) const;

    // The share of the drawable's width and height that the scene is drawn at (0.25 to 1,
    // from the next beginFrame on): below 1 the cameras draw into a smaller image that
    // is stretched over the drawable, for machines that cannot fill every pixel in time.
    // The overlay is always drawn at full size.
    void setRenderScale(float scale);
    float renderScale() const;

    // The frame.
    void beginFrame(int drawableWidth, int drawableHeight);
    void drawScene(const DrawList& list, const Environment& environment, const DrawCamera& camera);
    void drawOverlay(std::span<const OverlayQuad> quads);
    void endFrame();

    // World-space lines for this frame only. A ray's length is its direction's length.
    void debugLine(Vec3 from, Vec3 to, Color color);
    void debugRay(Vec3 origin, Vec3 direction, Color color);

    // The drawable as RGBA, rows top first, alpha forced opaque.
    Bitmap captureFrame();
    // GL errors seen since the last call, each as "pass: error name".
    std::vector<std::string> takeGlErrors();
    const FrameStats& stats() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace vorgo
