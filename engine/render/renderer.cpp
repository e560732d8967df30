/*
 * Draws a frame with OpenGL: beginFrame clears the window and picks the scene's resolution,
 * drawScene runs once per camera, drawOverlay puts the UI on top and endFrame finishes. Meshes and
 * textures live in pools behind handles, so a stale handle is skipped or replaced by white instead
 * of reaching GL. For each camera, items are culled, tested against big occluders, sorted, grouped
 * into instanced batches and drawn with a shader built for the lights that reach them. At a render
 * scale below 1 the cameras share a smaller target, which is stretched over the window once,
 * before the first overlay, so cameras must come before the UI. The scratch vectors, the current
 * pass's viewport and the statistics are shared state in Impl.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <unordered_map>

#include "engine/render/gl.h"
#include "engine/render/gl_objects.h"
#include "engine/render/handle_pool.h"
#include "engine/render/light_pack.h"
#include "engine/render/occlusion.h"
#include "engine/render/overlay_batch.h"
#include "engine/render/shaders.h"

namespace vorgo {
namespace {

// The vertex array remembers both buffers and the attribute layout, so drawing binds only `vao`.
// The bounds are in the mesh's own space and are carried to the world per item.
struct GpuMesh {
    gl::VertexArray vao;
    gl::Buffer vertices;
    gl::Buffer indices;
    GLsizei indexCount = 0;
    Vec3 centre;  // of the bounds, for sorting blended items
    Vec3 half;    // half the bounds' size
    float radius = 0;  // of a sphere about `centre` holding every vertex, for culling
};

// Size and format are kept to tell whether new pixels fit the existing storage, and the options to
// know whether mipmaps must be rebuilt after an upload.
struct GpuTexture {
    gl::Texture texture;
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Rgba8;
    TextureOptions options;
};

// Depth is a texture as well, because the screen fog pass samples it. A width and height of 0 mean
// that no complete target exists.
struct Offscreen {
    gl::Framebuffer framebuffer;
    gl::Texture color;
    gl::Texture depth;
    int width = 0;
    int height = 0;
};

// The layout must match the two attributes set up for lineVao in create: position at offset 0,
// colour after it.
struct LineVertex {
    float x, y, z;
    float r, g, b, a;
};

// Uniform locations in one linked program. A uniform that a light mix does without has location
// -1, which GL ignores when set, so the same code can feed every mix.
struct SceneUniforms {
    GLint viewProj, texture, cameraPos, ambient;
    GLint dirTo, dirColor, localPos, localColor, spotDir, spotCone;
    GLint fogColor, fogRange, fogDensity;
};

// The scene program for one mix of lights, built when a batch first needs it.
struct SceneProgram {
    gl::Program program;
    SceneUniforms u{};
    std::uint64_t preparedPass = 0; // the camera pass whose shared uniforms it holds
};

// What the scene shader takes per instance (see the shader for the bit fields).
struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float emissive[3];
    std::uint32_t bits; // unlit, flat
};
// 64 + 36 + 16 + 12 + 4 bytes, without padding. This size is also the stride in pointInstances, so
// a new field needs an attribute there and one more enabled in upload.
static_assert(sizeof(Instance) == 132);
constexpr std::uint32_t kUnlitBit = 16, kFlatBit = 32;

// Items drawn with one instanced call: the same mesh, texture, faces and local lights.
struct Batch {
    // Compared by address and turned back into a GpuMesh when drawn. Batches are rebuilt in each
    // pass, so the pointer is not kept for later frames.
    const void* mesh;
    GLuint texture;
    bool doubleSided;
    std::uint16_t lights;       // which packed lights reach them
    std::uint32_t first, count; // instances
    // `first` and `count` are left out: they say where the instances lie, not what state they are
    // drawn with.
    bool sameAs(const Batch& o) const {
        return mesh == o.mesh && texture == o.texture && doubleSided == o.doubleSided && lights == o.lights;
    }
};

// In pixels of the scene's framebuffer, which is smaller than the window when a render scale
// applies; the origin is at the bottom left, as GL has it.
struct PixelViewport {
    int x, y, width, height;
};

const char* errorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "GL error";
    }
}

// Checks the shape only. The view must really hold width x height pixels, since GL reads that many
// from the pointer.
bool validImage(const ImageView& v) {
    return v.width > 0 && v.height > 0 && v.pixels != nullptr;
}

// With `reallocate` false the image must have the size and format of the existing storage, as
// glTexSubImage2D only overwrites texels. The swizzle depends on the format alone, so it is set
// just when storage is made. Coverage 128 in a glyph image samples as white with alpha of about
// 0.5.
void uploadPixels(GpuTexture& t, const ImageView& img, bool reallocate) {
    glBindTexture(GL_TEXTURE_2D, t.texture.id());
    const bool alpha = img.format == PixelFormat::Alpha8;
    const GLenum format = alpha ? GL_RED : GL_RGBA;
    if (reallocate) {
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, img.width, img.height, 0, format,
                     GL_UNSIGNED_BYTE, img.pixels);
        // Coverage reads as white with alpha, so the same shaders take glyphs and images.
        const GLint swizzle[4] = {alpha ? GL_ONE : GL_RED, alpha ? GL_ONE : GL_GREEN,
                                  alpha ? GL_ONE : GL_BLUE, alpha ? GL_RED : GL_ALPHA};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        t.width = img.width;
        t.height = img.height;
        t.format = img.format;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width, img.height, format, GL_UNSIGNED_BYTE,
                        img.pixels);
    }
    // The smaller levels are derived from level 0 and would go on showing the old pixels after an
    // upload.
    if (t.options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

} // namespace

// Holds all GL state and the scratch memory of a frame. The scratch vectors are cleared instead of
// recreated, so their capacity carries over from pass to pass.
struct Renderer::Impl {
    RendererSettings settings;
    gl::Program lineProgram, overlayProgram, fogProgram;
    std::map<int, SceneProgram> scenePrograms; // by SceneMix::key()
    // Counts camera passes. It is raised before its first use, so the 0 in a fresh SceneProgram
    // never matches and its uniforms get set.
    std::uint64_t pass = 0;
    GLint lineViewProj = -1, overlayScreen = -1, overlayTexture = -1;
    GLint fogScene = -1, fogDepth = -1, fogColor = -1, fogTint = -1, fogDensity = -1, fogNearFar = -1;

    HandlePool<GpuMesh> meshes;
    HandlePool<GpuTexture> textures;
    std::array<MeshHandle, kBuiltinMeshCount> builtins{};
    // Coarser round meshes for items a few pixels across, whose vertices would cost a
    // software rasteriser more than their pixels; the outline differs by under a pixel.
    MeshHandle sphereFar, capsuleFar;
    float focalPixels = 1; // the pass's pixels per unit at a distance of 1
    PixelViewport passViewport{0, 0, 1, 1};
    OcclusionBuffer occlusion;
    std::vector<std::pair<float, std::uint32_t>> occluders; // scratch: size on screen, item
    gl::Texture white;
    // Either a handle or the reason there is none. Failures are kept too, so a bad path asked for
    // every frame is read from disk once.
    struct CachedTexture {
        std::optional<TextureHandle> handle;
        std::string error;
    };
    std::unordered_map<std::string, CachedTexture> textureCache;

    gl::VertexArray lineVao, overlayVao, emptyVao;
    gl::Buffer lineBuffer, overlayBuffer;
    Offscreen offscreen;

    std::vector<DebugLine> debugLines;
    std::vector<LineVertex> lineScratch;
    std::vector<std::uint32_t> opaqueOrder, blendOrder;
    // Squared distance from the camera to the centre of the item's bounds. Opaque items have one
    // as well, for their sorting and the size tests. Like itemBox and itemRadius it is indexed by
    // the item's place in the draw list, and only entries of items in opaqueOrder or blendOrder
    // are current.
    std::vector<float> blendDistance;
    // Per visible item: its bounds in the world, centre and half size (for light reach).
    std::vector<std::array<Vec3, 2>> itemBox;
    std::vector<float> itemRadius;
    std::vector<char> itemHidden;
    std::vector<Instance> instances;
    std::vector<Batch> batches;
    std::vector<Batch> open;                         // scratch of the batching
    std::vector<std::vector<std::uint32_t>> members; // scratch of the batching
    // One buffer shared by the vertex arrays of all meshes. It has to exist before the first
    // upload, which binds it while laying out the instance attributes.
    gl::Buffer instanceBuffer;
    OverlayGeometry overlayGeometry;

    int drawableWidth = 0;
    int drawableHeight = 0;
    float renderScale = 1;
    // Set by beginFrame and constant for the frame. `resolved` turns true once the target has been
    // copied to the window, so a second request copies nothing.
    bool scaled = false;    // this frame's cameras draw into sceneTarget
    bool resolved = true;   // sceneTarget is on the window
    Offscreen sceneTarget;
    int sceneWidth = 0, sceneHeight = 0;
    FrameStats stats;
    std::vector<std::string> glErrors;

    // glGetError returns one flag per call, hence the loop. The list stops growing here at 256
    // entries, for the case that nobody collects it with takeGlErrors.
    void check(const char* pass) {
        if (!settings.checkGlErrors) return;
        // A lost context can report errors forever: take a bounded number.
        for (int i = 0; i < 16; ++i) {
            GLenum e = glGetError();
            if (e == GL_NO_ERROR) break;
            if (glErrors.size() < 256) glErrors.push_back(std::string(pass) + ": " + errorName(e));
        }
    }

    // Null for a none handle or one whose resource was destroyed; callers use that as their
    // validity test.
    const GpuMesh* mesh(MeshHandle h) const { return meshes.get(h.index, h.generation); }
    const GpuTexture* texture(TextureHandle h) const { return textures.get(h.index, h.generation); }

    // Returns a none handle for empty data, an index count that is no multiple of 3, or an index
    // past the last vertex. Checking the indices here matters because GL would otherwise read
    // outside the vertex buffer while drawing.
    MeshHandle upload(const MeshData& data) {
        if (data.vertices.empty() || data.indices.empty() || data.indices.size() % 3 != 0) return {};
        for (std::uint32_t i : data.indices)
            if (i >= data.vertices.size()) return {};
        GpuMesh m;
        m.vao = gl::makeVertexArray();
        m.vertices = gl::makeBuffer();
        m.indices = gl::makeBuffer();
        // The vertex array must be bound first: the element buffer binding and the attribute
        // pointers are recorded in whichever one is current.
        glBindVertexArray(m.vao.id());
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices.id());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.id());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        static_assert(sizeof(Vertex) == 32);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        // Attributes 3 to 6 take the model matrix's columns, 7 to 9 the normal matrix's, then
        // colour, emissive and bits. A divisor of 1 advances them once per instance instead of
        // once per vertex.
        for (GLuint a = 3; a <= 12; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        // glVertexAttribPointer records the array buffer bound at the time of the call, so the
        // switch from the mesh's vertices to the instances has to come before pointInstances.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.id());
        pointInstances(0);
        glBindVertexArray(0);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        Vec3 lo = data.vertices[0].position, hi = lo;
        for (const Vertex& v : data.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        // The sphere is centred on the bounding box, not fitted tightly. For a cube of side 1 the
        // half size is 0.5 on each axis and the radius about 0.87, the distance to a corner.
        m.centre = (lo + hi) * 0.5f;
        m.half = (hi - lo) * 0.5f;
        for (const Vertex& v : data.vertices) m.radius = std::max(m.radius, (v.position - m.centre).length());
        auto key = meshes.insert(std::move(m));
        check("mesh upload");
        return {key.index, key.generation};
    }

    // A colour and depth target of w x h; false (and told) when the driver will not make one.
    bool ensureTarget(Offscreen& t, int w, int h, const char* what) {
        // Remade only when the size changes. The function leaves framebuffer 0 bound after making
        // a target, so callers bind the one they want afterwards.
        if (t.framebuffer && t.width == w && t.height == h) return true;
        t = Offscreen{};
        t.framebuffer = gl::makeFramebuffer();
        t.color = gl::makeTexture();
        t.depth = gl::makeTexture();
        glBindTexture(GL_TEXTURE_2D, t.color.id());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // These textures have a single level. GL's default minifying filter expects mipmaps, which
        // would make them incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, t.depth.id());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer.id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color.id(), 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth.id(), 0);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            // Back to an empty target with size 0, so the next request tries again instead of
            // taking the broken one for a match.
            t = Offscreen{};
            glErrors.push_back(std::string(what) + ": offscreen target incomplete");
            return false;
        }
        // Recorded only on success, since the early return above trusts these numbers.
        t.width = w;
        t.height = h;
        return true;
    }
    bool ensureOffscreen(int w, int h) { return ensureTarget(offscreen, w, h, "screen fog"); }

    // Where the cameras draw: the window, or the smaller scene target at a render scale
    // below 1, stretched over the window before the UI goes on top.
    GLuint sceneFramebuffer() const { return scaled ? sceneTarget.framebuffer.id() : 0; }
    // Every way out of the scene stage calls this: the overlay, a capture and the end of the
    // frame. Whichever comes first does the copy. A camera drawn later in a scaled frame would
    // still go to the small target and not reach the window.
    void resolveScene() {
        if (resolved) return;
        resolved = true;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget.framebuffer.id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A blit is cut by the scissor test, which beginFrame and drawScene leave switched off.
        // The linear filter smooths the enlargement.
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        check("render scale");
    }

    // Rounds the edges, not the width, so neighbouring cameras meet without a gap or overlap. On
    // 101 pixels a left half ends at 51 and the right half runs from 51 to 101, 50 pixels wide.
    // Parts outside the drawable are cut off, which can leave a width or height of 0.
    PixelViewport viewportOf(const DrawCamera& cam) const {
        auto px = [](float f, int size) {
            return static_cast<int>(std::lround(clamp(f, 0.0f, 1.0f) * static_cast<float>(size)));
        };
        const ViewportRect& r = cam.viewport;
        int x0 = px(r.x, sceneWidth), y0 = px(r.y, sceneHeight);
        int x1 = px(r.x + r.width, sceneWidth), y1 = px(r.y + r.height, sceneHeight);
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // Points the bound vertex array's instance attributes at `first` in the instance buffer.
    static void pointInstances(std::size_t first) {
        // Moving the attribute pointers makes instance 0 of a draw read entry `first` of the
        // buffer. The instance buffer must be bound to GL_ARRAY_BUFFER when this runs.
        const std::size_t base = first * sizeof(Instance);
        auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, model) + c * 16));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, normal) + c * 12));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
        glVertexAttribPointer(11, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, emissive)));
        glVertexAttribIPointer(12, 1, GL_UNSIGNED_INT, sizeof(Instance), at(offsetof(Instance, bits)));
    }

    // Fails without touching the map, leaving it to the caller to record the failure. The returned
    // pointer stays good as more mixes are built, because a std::map does not move its elements.
    SceneProgram* buildSceneProgram(const gl::SceneMix& mix, std::string& error) {
        auto built = gl::buildProgram(gl::sceneShader(gl::sceneFragment(mix)), error);
        if (!built) return nullptr;
        SceneProgram& p = scenePrograms[mix.key()];
        p.program = std::move(*built);
        GLuint id = p.program.id();
        auto loc = [id](const char* name) { return glGetUniformLocation(id, name); };
        SceneUniforms& u = p.u;
        u.viewProj = loc("uViewProj");
        u.texture = loc("uTexture");
        u.cameraPos = loc("uCameraPos");
        u.ambient = loc("uAmbient");
        u.dirTo = loc("uDirTo");
        u.dirColor = loc("uDirColor");
        u.localPos = loc("uLocalPos");
        u.localColor = loc("uLocalColor");
        u.spotDir = loc("uSpotDir");
        u.spotCone = loc("uSpotCone");
        u.fogColor = loc("uFogColor");
        u.fogRange = loc("uFogRange");
        u.fogDensity = loc("uFogDensity");
        return &p;
    }
    SceneProgram* sceneProgram(const gl::SceneMix& mix) {
        auto it = scenePrograms.find(mix.key());
        // An entry whose program id is 0 marks a mix that failed before: it gives null without
        // another build attempt.
        if (it != scenePrograms.end()) return it->second.program.id() ? &it->second : nullptr;
        std::string error;
        SceneProgram* p = buildSceneProgram(mix, error);
        if (!p) {
            glErrors.push_back(error);
            scenePrograms[mix.key()]; // told once; its batches are left out
        }
        return p;
    }

    void drawItems(const DrawList& list, const Environment& env, const DrawCamera& cam, const Mat4& viewProj);
    void markHidden(const DrawList& list, const DrawCamera& cam, const Mat4& viewProj);
    void drawLines(const Mat4& viewProj);
    void compositeFog(const DrawCamera& cam, PixelViewport vp);
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type; unique_ptr could not delete it from a header that
// only declares it.
Renderer::~Renderer() = default;

RendererResult Renderer::create(const RendererSettings& settings) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    // Errors left by whoever used the context before are not ours.
    while (glGetError() != GL_NO_ERROR) {}

    std::string error;
    // The order of the setup matters further on: the instance buffer before any mesh, the front
    // face rule before any drawing. Each failed shader ends the creation with its own message.
    auto lines = gl::buildProgram(gl::lineShader(), error);
    if (!lines) return {nullptr, error};
    auto overlay = gl::buildProgram(gl::overlayShader(), error);
    if (!overlay) return {nullptr, error};
    auto fog = gl::buildProgram(gl::screenFogShader(), error);
    if (!fog) return {nullptr, error};
    impl->lineProgram = std::move(*lines);
    impl->overlayProgram = std::move(*overlay);
    impl->fogProgram = std::move(*fog);
    // The unlit mix and the richest one: a driver that cannot build the scene shader
    // says so here, not in the middle of a level.
    if (!impl->buildSceneProgram({}, error) ||
        !impl->buildSceneProgram({kMaxDirectionalLights, kMaxLocalLights / 2, kMaxLocalLights / 2, 3, true}, error))
        return {nullptr, error};
    impl->lineViewProj = glGetUniformLocation(impl->lineProgram.id(), "uViewProj");
    impl->overlayScreen = glGetUniformLocation(impl->overlayProgram.id(), "uScreen");
    impl->overlayTexture = glGetUniformLocation(impl->overlayProgram.id(), "uTexture");
    GLuint fp = impl->fogProgram.id();
    impl->fogScene = glGetUniformLocation(fp, "uScene");
    impl->fogDepth = glGetUniformLocation(fp, "uDepth");
    impl->fogColor = glGetUniformLocation(fp, "uFogColor");
    impl->fogTint = glGetUniformLocation(fp, "uTint");
    impl->fogDensity = glGetUniformLocation(fp, "uDensity");
    impl->fogNearFar = glGetUniformLocation(fp, "uNearFar");

    // Rows of pixels are tightly packed. With GL's default alignment of 4, a glyph image 5 bytes
    // wide would be read as if each row took 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Set once for the renderer's life: drawing only switches culling on and off and relies on
    // these two staying as they are.
    glFrontFace(GL_CW);  // see the winding rule in mesh_data.h
    glCullFace(GL_BACK);

    impl->instanceBuffer = gl::makeBuffer();
    for (int i = 0; i < kBuiltinMeshCount; ++i) {
        impl->builtins[static_cast<std::size_t>(i)] = impl->upload(makeBuiltin(static_cast<BuiltinMesh>(i)));
    }
    // Kept out of `builtins`, so no caller gets their handles and destroyMesh cannot be asked to
    // remove them; drawItems swaps them in.
    impl->sphereFar = impl->upload(makeSphere(12, 8));
    impl->capsuleFar = impl->upload(makeCapsule(12, 3));

    // Stands in wherever a draw has no texture: multiplying by white leaves the colour unchanged,
    // and the previous draw's texture does not leak into this one.
    impl->white = gl::makeTexture();
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, impl->white.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    impl->lineVao = gl::makeVertexArray();
    impl->lineBuffer = gl::makeBuffer();
    // The vertex array records lineBuffer by name, so later glBufferData calls can replace its
    // contents and size without repeating this layout.
    glBindVertexArray(impl->lineVao.id());
    glBindBuffer(GL_ARRAY_BUFFER, impl->lineBuffer.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<const void*>(offsetof(LineVertex, r)));

    impl->overlayVao = gl::makeVertexArray();
    impl->overlayBuffer = gl::makeBuffer();
    glBindVertexArray(impl->overlayVao.id());
    glBindBuffer(GL_ARRAY_BUFFER, impl->overlayBuffer.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised: a byte of 255 arrives in the shader as 1.0. The mode below goes in as an integer
    // instead, because it is a choice and not a quantity.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 1, GL_UNSIGNED_BYTE, sizeof(OverlayVertex),
                           reinterpret_cast<const void*>(offsetof(OverlayVertex, mode)));
    // For the fog pass, which reads no vertex data; core profile GL still refuses to draw without
    // a vertex array bound.
    impl->emptyVao = gl::makeVertexArray();
    glBindVertexArray(0);

    impl->check("renderer setup");
    // With error checking on, any GL error during the setup counts as failure, and the first one
    // is reported. With it off this list is empty here.
    if (!impl->glErrors.empty()) return {nullptr, impl->glErrors.front()};
    return {std::unique_ptr<Renderer>(new Renderer(std::move(impl))), {}};
}

MeshHandle Renderer::builtinMesh(BuiltinMesh which) const {
    return impl_->builtins[static_cast<std::size_t>(which)];
}

MeshHandle Renderer::createMesh(const MeshData& data) { return impl_->upload(data); }

void Renderer::destroyMesh(MeshHandle mesh) {
    for (MeshHandle b : impl_->builtins)
        if (b == mesh) return;  // shared by everyone: they live as long as the renderer
    impl_->meshes.erase(mesh.index, mesh.generation);
}

bool Renderer::isValid(MeshHandle mesh) const { return impl_->mesh(mesh) != nullptr; }

std::optional<TextureHandle> Renderer::loadTexture(const std::string& path, std::string* error) {
    return loadTexture(path, TextureOptions{}, error);
}

std::optional<TextureHandle> Renderer::loadTexture(const std::string& path, const TextureOptions& options,
                                                   std::string* error) {
    // Filtering and wrapping belong to the texture, so one file loaded with two sets of options
    // gives two textures. "a.png" with mipmaps, linear and repeat becomes "a.png|mlr".
    std::string key = path + (options.mipmaps ? "|m" : "|-") + (options.linear ? "l" : "n") + (options.repeat ? "r" : "c");
    auto found = impl_->textureCache.find(key);
    if (found == impl_->textureCache.end()) {
        Impl::CachedTexture entry;
        // Only the first request for a key reads the file. A failed load stays cached with its
        // message, so a file that appears on disk later is not picked up.
        ImageResult img = loadImage(path);
        if (img.image) entry.handle = createTexture(img.image->view(), options);
        else entry.error = img.error;
        found = impl_->textureCache.emplace(key, std::move(entry)).first;
    }
    // A cached handle may have been destroyed since.
    if (found->second.handle && !isValid(*found->second.handle)) {
        // With the stale entry gone, the repeated call misses the cache and loads the file afresh.
        impl_->textureCache.erase(found);
        return loadTexture(path, options, error);
    }
    // `error` is written on failure only; after a success it still holds whatever the caller had
    // in it.
    if (!found->second.handle && error) *error = found->second.error;
    return found->second.handle;
}

TextureHandle Renderer::createTexture(const ImageView& image, const TextureOptions& options) {
    if (!validImage(image)) return {};
    GpuTexture t;
    t.texture = gl::makeTexture();
    t.options = options;
    glBindTexture(GL_TEXTURE_2D, t.texture.id());
    const GLint mag = options.linear ? GL_LINEAR : GL_NEAREST;
    // Only minifying can use mipmaps. Without them the filter must be a plain one, since a mipmap
    // filter on a texture with one level leaves it incomplete.
    const GLint min = options.mipmaps ? (options.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    uploadPixels(t, image, true);
    auto key = impl_->textures.insert(std::move(t));
    impl_->check("texture upload");
    return {key.index, key.generation};
}

bool Renderer::updateTexture(TextureHandle texture, const ImageView& image) {
    GpuTexture* t = impl_->textures.get(texture.index, texture.generation);
    if (!t || !validImage(image)) return false;
    // A new size or format gets new storage under the same GL name, so handles held by materials
    // and UI stay valid while an image grows.
    bool sameShape = t->width == image.width && t->height == image.height && t->format == image.format;
    uploadPixels(*t, image, !sameShape);
    impl_->check("texture update");
    return true;
}

// `image` is the whole picture, of which the rectangle from (x0, y0) up to but not including (x1,
// y1) is sent. It has to match the texture in size and format; otherwise nothing happens and the
// result is false.
bool Renderer::updateTextureRegion(TextureHandle texture, const ImageView& image, int x0, int y0, int x1, int y1) {
    GpuTexture* t = impl_->textures.get(texture.index, texture.generation);
    if (!t || !validImage(image) || t->width != image.width || t->height != image.height || t->format != image.format)
        return false;
    x0 = std::clamp(x0, 0, image.width);
    x1 = std::clamp(x1, 0, image.width);
    y0 = std::clamp(y0, 0, image.height);
    y1 = std::clamp(y1, 0, image.height);
    // Nothing left after clamping to the image: there is no work to do, which counts as success.
    if (x1 <= x0 || y1 <= y0) return true;
    const int bpp = bytesPerPixel(image.format);
    glBindTexture(GL_TEXTURE_2D, t->texture.id());
    // Tells GL how far apart the rows lie in the source, as the region is narrower than the
    // picture. It is global state and goes back to 0 below, or later uploads would step through
    // their rows by this width.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image.width);
    // First pixel of the region: for x0 = 10, y0 = 2 in a picture 100 wide with 4 bytes a pixel,
    // (2 * 100 + 10) * 4 = byte 840.
    const std::uint8_t* first = image.pixels + (static_cast<std::size_t>(y0) * image.width + x0) * bpp;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, image.format == PixelFormat::Alpha8 ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, first);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (t->options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    impl_->check("texture region update");
    return true;
}

// The caller must keep the returned handle: it is a new one when `atlas` was none or destroyed. A
// fresh texture gets the whole coverage at once, so `dirty` matters only for an existing one.
TextureHandle Renderer::syncAtlas(TextureHandle atlas, const ImageView& coverage, bool dirty) {
    if (!isValid(atlas)) return createTexture(coverage, {false, true, false});
    if (dirty) updateTexture(atlas, coverage);
    return atlas;
}

void Renderer::destroyTexture(TextureHandle texture) { impl_->textures.erase(texture.index, texture.generation); }

bool Renderer::isValid(TextureHandle texture) const { return impl_->texture(texture) != nullptr; }

void Renderer::beginFrame(int drawableWidth, int drawableHeight) {
    Impl& r = *impl_;
    // At least one pixel, so a minimised window of size 0 causes no division by zero or empty
    // target later on.
    r.drawableWidth = std::max(drawableWidth, 1);
    r.drawableHeight = std::max(drawableHeight, 1);
    r.stats = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, r.drawableWidth, r.drawableHeight);
    // glClear obeys the scissor rectangle and the depth and colour masks, so whatever was left in
    // them has to be reset before clearing.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The frame starts as an unscaled one. If the small target cannot be made below, these values
    // stand and the cameras draw straight to the window at full size.
    r.sceneWidth = r.drawableWidth;
    r.sceneHeight = r.drawableHeight;
    r.scaled = false;
    r.resolved = true;
    if (r.renderScale < 0.999f) {
        // Rounded, and never below 1 pixel. A 1280 x 720 window at scale 0.5 draws its scene at
        // 640 x 360.
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(r.drawableWidth) * r.renderScale)));
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(r.drawableHeight) * r.renderScale)));
        if (r.ensureTarget(r.sceneTarget, w, h, "render scale")) {
            r.scaled = true;
            r.resolved = false;
            r.sceneWidth = w;
            r.sceneHeight = h;
            glBindFramebuffer(GL_FRAMEBUFFER, r.sceneTarget.framebuffer.id());
            glViewport(0, 0, w, h);
            // Still the black set above, so parts that no camera covers come out black in a scaled
            // frame too.
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }
    r.check("begin frame");
}

// NaN and infinity count as full size. The new value is read by the next beginFrame, so a change
// during a frame does not disturb the target in use.
void Renderer::setRenderScale(float scale) { impl_->renderScale = clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f); }

float Renderer::renderScale() const { return impl_->renderScale; }

namespace {

// The six planes of a view volume (Gribb and Hartmann), normals inward, normalised.
struct Frustum {
    // A point p is on the inner side when dot(xyz, p) + w >= 0. With unit normals that sum is a
    // distance in world units, which lets `outside` compare it with a radius.
    Vec4 planes[6];

    explicit Frustum(const Mat4& m) {
        auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
        Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        auto add = [](Vec4 a, Vec4 b, float s) { return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
        // Clip space keeps a point when -w <= x, y, z <= w. Each inequality, such as x + w >= 0,
        // is a plane made of the last row plus or minus another one.
        Vec4 p[6] = {add(r3, r0, 1), add(r3, r0, -1), add(r3, r1, 1), add(r3, r1, -1), add(r3, r2, 1), add(r3, r2, -1)};
        for (int i = 0; i < 6; ++i) {
            float l = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y + p[i].z * p[i].z);
            // A plane without a normal becomes one that every point is inside of, so a degenerate
            // matrix culls less, not more.
            planes[i] = l > 0 ? Vec4{p[i].x / l, p[i].y / l, p[i].z / l, p[i].w / l} : Vec4{0, 0, 0, 1};
        }
    }
    // True only when the sphere lies entirely beyond one plane. Near a corner of the volume a
    // sphere can be out of view and still pass, which costs a draw but loses nothing.
    bool outside(Vec3 c, float r) const {
        for (const Vec4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return true;
        return false;
    }
};

// The largest stretch the model matrix gives any direction (bounded by its columns).
float maxScale(const Mat4& m) {
    // Column c is where the unit vector of axis c ends up. In a translate, rotate, scale matrix
    // the columns are perpendicular, so the longest is the largest stretch: scale (1, 3, 2) gives
    // 3.
    auto len = [&](int c) { return Vec3{m.at(0, c), m.at(1, c), m.at(2, c)}.length(); };
    return std::max({len(0), len(1), len(2)});
}

} // namespace

// Runs once per camera: filter the items, sort them, turn them into batches and instances, upload
// those in one go, then draw. It expects drawScene to have bound the framebuffer and set
// passViewport and focalPixels.
void Renderer::Impl::drawItems(const DrawList& list, const Environment& env, const DrawCamera& cam,
                               const Mat4& viewProj) {
    opaqueOrder.clear();
    blendOrder.clear();
    const Frustum frustum(viewProj);
    blendDistance.resize(list.items.size());
    itemBox.resize(list.items.size());
    itemRadius.resize(list.items.size());
    for (std::uint32_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& it = list.items[i];
        // The first test also guards the shift, which is undefined for 32 and above.
        if (it.layer > 31 || !(cam.cullingMask & (1u << it.layer))) continue;
        const GpuMesh* m = mesh(it.mesh);
        if (!m) continue;
        const Vec3 centre = it.model.transformPoint(m->centre);
        const float radius = m->radius * maxScale(it.model);
        if (frustum.outside(centre, radius)) continue;
        const float* a = it.model.m; // column major
        const Vec3 h = m->half;
        // Box around the rotated box: absolute values add up each axis's reach whatever its sign.
        // A unit cube turned 45 degrees about y goes from 0.5 to about 0.71 in x and z.
        itemBox[i] = {centre, Vec3{std::fabs(a[0]) * h.x + std::fabs(a[4]) * h.y + std::fabs(a[8]) * h.z,
                                   std::fabs(a[1]) * h.x + std::fabs(a[5]) * h.y + std::fabs(a[9]) * h.z,
                                   std::fabs(a[2]) * h.x + std::fabs(a[6]) * h.y + std::fabs(a[10]) * h.z}};
        blendDistance[i] = (centre - cam.position).lengthSquared();
        itemRadius[i] = radius;
        (it.material.color.a < 0.999f ? blendOrder : opaqueOrder).push_back(i);
    }
    // Marked, not removed: the batches keep the order they would have with every item,
    // so coplanar faces that fight over a pixel are settled as they would be.
    itemHidden.assign(list.items.size(), 0);
    // Needs both lists filled together with the distances and radii, but not sorted. It sets flags
    // and leaves the lists alone.
    if (settings.occlusionCulling) markHidden(list, cam, viewProj);
    // Opaque near to far: hidden pixels then fail the depth test before shading, which
    // is most of a software rasteriser's work. Blended far to near.
    auto nearer = [&](std::uint32_t a, std::uint32_t b) { return blendDistance[a] < blendDistance[b]; };
    std::sort(opaqueOrder.begin(), opaqueOrder.end(), nearer);
    // Swapping the arguments reverses the order and keeps the comparison strict, which std::sort
    // demands; negating it would call equal distances smaller than each other.
    std::sort(blendOrder.begin(), blendOrder.end(), [&](std::uint32_t a, std::uint32_t b) { return nearer(b, a); });

    // The directional lights come first, the local ones from index `directional` on. Positions and
    // directions take 4 floats each: the fourth of a position tells spots from points, the fourth
    // of a direction is the range.
    PackedLights lights = packLights(list.lights, cam.position);
    // A maximum over the cameras, not a sum, because each pass packs its own lights.
    stats.lightsUsed = std::max(stats.lightsUsed, lights.count);
    std::uint16_t spotLights = 0; // which packed local lights are spots
    for (int l = lights.directional; l < lights.count; ++l)
        if (lights.position[l * 4 + 3] > 1.5f) spotLights |= std::uint16_t(1u << l);

    auto textureOf = [&](const DrawItem& it) {
        // A missing or destroyed texture gives 0, which later selects the untextured shader and
        // the white texture.
        const GpuTexture* tex = texture(it.material.texture);
        return tex ? tex->texture.id() : 0u;
    };
    const GpuMesh* sphere = mesh(builtins[static_cast<std::size_t>(BuiltinMesh::Sphere)]);
    const GpuMesh* capsule = mesh(builtins[static_cast<std::size_t>(BuiltinMesh::Capsule)]);
    auto meshOf = [&](std::uint32_t i) {
        const GpuMesh* m = mesh(list.items[i].mesh);
        if (m != sphere && m != capsule) return m;
        // Under 16 pixels of radius on screen.
        const auto& [c, h] = itemBox[i];
        // Compares r / distance with 16 without a square root: r / d >= 16 is the same as r * r >=
        // 256 * d * d, and blendDistance is already squared.
        const float r = std::max({h.x, h.y, h.z}) * focalPixels;
        if (r * r >= 256.0f * blendDistance[i]) return m;
        return mesh(m == sphere ? sphereFar : capsuleFar);
    };
    // The local lights whose range reaches the item's box: the others add nothing to any
    // of its pixels (the falloff is 0 from the range on), so leaving them out changes no
    // pixel.
    auto lightsOf = [&](std::uint32_t i) {
        // One bit per packed light, using its index in the whole list. Sixteen bits bound that
        // list: an index of 16 or more would be lost. Unlit items get 0, so they share a batch
        // wherever they stand.
        std::uint16_t mask = 0;
        if (list.items[i].material.unlit) return mask;
        const auto& [c, h] = itemBox[i];
        for (int l = lights.directional; l < lights.count; ++l) {
            auto out = [&](int axis, float centre, float half) {
                // Gap between the light and the box along one axis, 0 when the light is within the
                // box's extent. A light at x = 5 and a box from -1 to 1 are 4 apart; with a range
                // of 4 the strict test below leaves it out.
                return std::max(std::fabs(lights.position[l * 4 + axis] - centre) - half, 0.0f);
            };
            const float dx = out(0, c.x, h.x), dy = out(1, c.y, h.y), dz = out(2, c.z, h.z);
            const float range = lights.direction[l * 4 + 3];
            if (dx * dx + dy * dy + dz * dz < range * range) mask |= std::uint16_t(1u << l);
        }
        return mask;
    };
    auto instanceOf = [&](std::uint32_t i) {
        const DrawItem& it = list.items[i];
        const DrawMaterial& mat = it.material;
        Instance in;
        std::copy(it.model.m, it.model.m + 16, in.model);
        // Normals need a matrix of their own: under an uneven scale the model matrix would tilt
        // them off the surface.
        const Mat3 nm = normalMatrix(it.model);
        std::copy(nm.m, nm.m + 9, in.normal);
        in.color[0] = mat.color.r, in.color[1] = mat.color.g, in.color[2] = mat.color.b, in.color[3] = mat.color.a;
        in.emissive[0] = mat.emissive.r, in.emissive[1] = mat.emissive.g, in.emissive[2] = mat.emissive.b;
        in.bits = (mat.unlit ? kUnlitBit : 0) | (mat.flatShading ? kFlatBit : 0);
        return in;
    };

    // Batches: opaque items of one mesh, texture, faces and lights go together, batches
    // in the order of their nearest item and near to far inside; blended items stay far
    // to near, runs of alike ones joined.
    instances.clear();
    batches.clear();
    {
        open.clear();
        // Lists from earlier passes are emptied and kept, so `members` can be longer than `open`.
        // Only its first open.size() entries mean anything.
        for (auto& m : members) m.clear();
        for (std::uint32_t i : opaqueOrder) {
            const DrawItem& it = list.items[i];
            const Batch key{meshOf(i), textureOf(it), it.material.doubleSided, lightsOf(i), 0, 0};
            // A linear search, so the cost grows with items times distinct batches. Opaque items
            // arrive near to far, which puts each batch where its nearest item stands.
            auto k = std::find_if(open.begin(), open.end(), [&](const Batch& o) { return o.sameAs(key); });
            if (k == open.end()) {
                open.push_back(key);
                // Until the instances are laid out, `first` holds the index into `members`; the
                // loop after this one replaces it in a copy with the real offset.
                open.back().first = static_cast<std::uint32_t>(open.size() - 1); // its member list
                if (members.size() < open.size()) members.emplace_back();
                k = open.end() - 1;
            }
            // A hidden item still opens its batch above, which is what keeps the batch order
            // independent of the occlusion test.
            if (!itemHidden[i]) members[k->first].push_back(i);
        }
        for (std::size_t b = 0; b < open.size(); ++b) {
            if (members[b].empty()) continue;
            Batch batch = open[b];
            batch.first = static_cast<std::uint32_t>(instances.size());
            batch.count = static_cast<std::uint32_t>(members[b].size());
            for (std::uint32_t i : members[b]) instances.push_back(instanceOf(i));
            batches.push_back(batch);
        }
    }
    // Batches from this index on are blended. The drawing loop switches its state when it gets
    // here.
    const std::size_t opaqueBatches = batches.size();
    for (std::uint32_t i : blendOrder) {
        if (itemHidden[i]) continue;
        const DrawItem& it = list.items[i];
        const Batch key{meshOf(i), textureOf(it), it.material.doubleSided, lightsOf(i),
                        static_cast<std::uint32_t>(instances.size()), 0};
        // The first test keeps a blended item out of the last opaque batch, which is drawn without
        // blending. It also covers an empty list, where back() would be undefined.
        if (batches.size() == opaqueBatches || !batches.back().sameAs(key)) batches.push_back(key);
        instances.push_back(instanceOf(i));
        ++batches.back().count;
    }

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.id());
    // One upload for the whole pass; each batch then reads its own range. The buffer stays bound
    // from here, and pointInstances in the drawing loop depends on that.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);

    // What every program of this pass shares, given to each when it is first used.
    ++pass;
    // Uniforms belong to a program and survive switching away, so setting them once per pass is
    // enough. glUniform calls act on the current program, so `p` must be in use.
    auto prepare = [&](SceneProgram& p) {
        if (p.preparedPass == pass) return;
        p.preparedPass = pass;
        const SceneUniforms& u = p.u;
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m);
        glUniform3f(u.cameraPos, cam.position.x, cam.position.y, cam.position.z);
        glUniform3f(u.ambient, env.ambient.r, env.ambient.g, env.ambient.b);
        glUniform1i(u.texture, 0);
        glUniform1f(u.fogDensity, env.fog.density);
        glUniform3f(u.fogColor, env.fog.color.r, env.fog.color.g, env.fog.color.b);
        glUniform2f(u.fogRange, env.fog.start, env.fog.end);
        // Room for kMaxDirectionalLights, so packLights must not return more than that.
        float to[kMaxDirectionalLights * 3], color[kMaxDirectionalLights * 3];
        for (int l = 0; l < lights.directional; ++l)
            for (int c = 0; c < 3; ++c) {
                // The packed direction is where the light shines to; shading wants the way back to
                // it.
                to[l * 3 + c] = -lights.direction[l * 4 + c];
                color[l * 3 + c] = lights.color[l * 3 + c];
            }
        if (lights.directional > 0) {
            glUniform3fv(u.dirTo, lights.directional, to);
            glUniform3fv(u.dirColor, lights.directional, color);
        }
    };
    // A batch's local lights, points first, then spots.
    const int fogKind = env.fog.enabled ? 1 + static_cast<int>(env.fog.mode) : 0;
    // Gathers the lights of one mask, picks the program for their numbers and makes it current.
    // Null means that the program would not build, and the batch is skipped.
    auto useLights = [&](std::uint16_t mask, bool textured) -> SceneProgram* {
        float pos[kMaxLocalLights * 4], color[kMaxLocalLights * 3], dir[kMaxLocalLights * 3], cone[kMaxLocalLights * 2];
        int n = 0, spots = 0;
        // Two rounds over the lights, points first. With one directional light, a spot at 1 and
        // points at 2 and 3, the order becomes 2, 3, 1, so n = 3 and spots = 1. Directions and
        // cones are stored for spots alone and counted from 0.
        for (int pass2 = 0; pass2 < 2; ++pass2)
            for (int l = lights.directional; l < lights.count; ++l) {
                const bool spot = (spotLights >> l) & 1u;
                if (!((mask >> l) & 1u) || spot != (pass2 == 1)) continue;
                for (int c = 0; c < 3; ++c) {
                    pos[n * 4 + c] = lights.position[l * 4 + c];
                    color[n * 3 + c] = lights.color[l * 3 + c];
                }
                // The inverse range, so a range of 10 is passed as 0.1. The lower bound avoids a
                // division by zero.
                pos[n * 4 + 3] = 1.0f / std::max(lights.direction[l * 4 + 3], 1e-4f);
                if (spot) {
                    for (int c = 0; c < 3; ++c) dir[spots * 3 + c] = lights.direction[l * 4 + c];
                    cone[spots * 2] = lights.cone[l * 2];
                    cone[spots * 2 + 1] = lights.cone[l * 2 + 1];
                    ++spots;
                }
                ++n;
            }
        SceneProgram* p = sceneProgram({lights.directional, n - spots, spots, fogKind, textured});
        if (!p) return nullptr;
        glUseProgram(p->program.id());
        prepare(*p);
        if (n > 0) {
            glUniform4fv(p->u.localPos, n, pos);
            glUniform3fv(p->u.localColor, n, color);
        }
        if (spots > 0) {
            glUniform3fv(p->u.spotDir, spots, dir);
            glUniform2fv(p->u.spotCone, spots, cone);
        }
        return p;
    };

    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Mirrors the GL switch set just above, so that the loop changes it only when a batch needs
    // the other state.
    bool culling = true;
    // No real texture has this name, so the first batch always binds its own.
    GLuint boundTexture = ~0u;

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const Batch& batch = batches[b];
        // Stands before the program check, so a first blended batch that is skipped does not leave
        // the following ones drawing as opaque. Depth is tested but not written: a transparent
        // surface must not block others behind it.
        if (b == opaqueBatches) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        SceneProgram* program = useLights(batch.lights, batch.texture != 0);
        if (!program) continue;
        // Equal means wrong here: a double-sided batch while culling is on, or a single-sided one
        // while it is off.
        if (batch.doubleSided == culling) {
            culling = !batch.doubleSided;
            culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        const GLuint want = batch.texture ? batch.texture : white.id();
        if (want != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, want);
            boundTexture = want;
        }
        const GpuMesh* m = static_cast<const GpuMesh*>(batch.mesh);
        glBindVertexArray(m->vao.id());
        // Done for each draw because the vertex array still points at the range from its mesh's
        // last use.
        pointInstances(batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
        stats.itemsDrawn += static_cast<int>(batch.count);
    }
    // Depth writing has to be back on for what follows; a depth clear is ignored while the mask is
    // off.
    if (batches.size() > opaqueBatches) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

// The big opaque boxes and planes in view go into a coarse depth grid (about 8 pixels a
// cell); items wholly behind them are marked in itemHidden.
void Renderer::Impl::markHidden(const DrawList& list, const DrawCamera& cam, const Mat4& viewProj) {
    constexpr float kMinPixels = 24;  // radius on screen for an occluder
    // Bounds the work per pass: filling the grid costs time for each face, and small boxes hide
    // little.
    constexpr std::size_t kMaxOccluders = 48;
    const GpuMesh* box = mesh(builtins[static_cast<std::size_t>(BuiltinMesh::Box)]);
    const GpuMesh* plane = mesh(builtins[static_cast<std::size_t>(BuiltinMesh::Plane)]);
    occluders.clear();
    for (std::uint32_t i : opaqueOrder) {
        const GpuMesh* m = mesh(list.items[i].mesh);
        if (m != box && m != plane) continue;
        const float d = std::sqrt(blendDistance[i]);
        // Size on screen is radius * focalPixels / distance: radius 1 at distance 30 with 900
        // focal pixels gives 30 and qualifies, at 40 it gives 22.5 and does not. A camera inside
        // the sphere counts as huge.
        const float pixels = d > itemRadius[i] ? itemRadius[i] * focalPixels / d : 1e9f;
        if (pixels >= kMinPixels) occluders.push_back({pixels, i});
    }
    if (occluders.empty()) return;
    const std::size_t keep = std::min(occluders.size(), kMaxOccluders);
    // Only the largest `keep` entries need to come first. Their order does not affect the result,
    // as a grid cell keeps the nearest cover it is given.
    std::partial_sort(occluders.begin(), occluders.begin() + static_cast<std::ptrdiff_t>(keep), occluders.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    // Rounds to the nearest number of cells: 1284 pixels give 161. Viewports under 4 pixels give
    // 0, which begin raises to 1.
    occlusion.begin(viewProj, cam.position, (passViewport.width + 4) / 8, (passViewport.height + 4) / 8);
    for (std::size_t k = 0; k < keep; ++k) {
        const DrawItem& it = list.items[occluders[k].second];
        if (mesh(it.mesh) == box) occlusion.addBox(it.model, it.material.doubleSided);
        else occlusion.addPlane(it.model, it.material.doubleSided);
    }
    if (occlusion.faces() == 0) return;
    auto hidden = [&](std::uint32_t i) {
        // Occluders are tested like everything else. A box cannot hide itself, because its faces
        // are no nearer than its own nearest corner, and hiding needs cover nearer than that.
        const GpuMesh* m = mesh(list.items[i].mesh);
        return occlusion.hidden(list.items[i].model, m->centre, m->half);
    };
    // Blended items can be hidden although they hide nothing themselves: occluders are taken from
    // the opaque list alone.
    for (const auto* order : {&opaqueOrder, &blendOrder})
        for (std::uint32_t i : *order)
            if (hidden(i)) {
                itemHidden[i] = 1;
                ++stats.itemsHidden;
            }
}

// Draws the collected lines after the scene with depth testing on, so solid items cover them. The
// list is not cleared here, which is why each camera of the frame shows the same lines.
void Renderer::Impl::drawLines(const Mat4& viewProj) {
    if (debugLines.empty()) return;
    lineScratch.clear();
    for (const DebugLine& l : debugLines) {
        lineScratch.push_back({l.from.x, l.from.y, l.from.z, l.color.r, l.color.g, l.color.b, l.color.a});
        lineScratch.push_back({l.to.x, l.to.y, l.to.z, l.color.r, l.color.g, l.color.b, l.color.a});
    }
    glUseProgram(lineProgram.id());
    glUniformMatrix4fv(lineViewProj, 1, GL_FALSE, viewProj.m);
    glBindVertexArray(lineVao.id());
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineScratch.size() * sizeof(LineVertex)),
                 lineScratch.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineScratch.size()));
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    ++stats.drawCalls;
}

// Reads the camera's finished colour and depth from the offscreen target and writes the fogged
// image into its viewport. That target is exactly viewport sized and starts at 0, 0, so the
// position is applied only here.
void Renderer::Impl::compositeFog(const DrawCamera& cam, PixelViewport vp) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer());
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The pass replaces what the viewport held before. With the depth test off GL writes no depth
    // either, so this camera's depth does not reach the scene's framebuffer.
    glDisable(GL_BLEND);
    glUseProgram(fogProgram.id());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, offscreen.depth.id());
    // Colour is bound last so that unit 0 is left active, which is where the uploads and the other
    // draws bind their textures.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, offscreen.color.id());
    glUniform1i(fogScene, 0);
    glUniform1i(fogDepth, 1);
    const DrawScreenFog& f = cam.screenFog;
    glUniform3f(fogColor, f.color.r, f.color.g, f.color.b);
    glUniform3f(fogTint, f.tint.r, f.tint.g, f.tint.b);
    glUniform1f(fogDensity, std::max(f.density, 0.0f));
    glUniform2f(fogNearFar, cam.nearPlane, cam.farPlane);
    glBindVertexArray(emptyVao.id());
    // Three vertices without any arrays: the vertex shader has to place them by itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
}

void Renderer::drawScene(const DrawList& list, const Environment& env, const DrawCamera& cam) {
    Impl& r = *impl_;
    PixelViewport vp = r.viewportOf(cam);
    // Also keeps the aspect ratio below from dividing by zero.
    if (vp.width <= 0 || vp.height <= 0) return;
    const float nearPlane = std::max(cam.nearPlane, 1e-4f);
    // Far must lie beyond near, as a projection divides by their difference.
    const float farPlane = std::max(cam.farPlane, nearPlane * 1.001f);
    Mat4 viewProj = Mat4::perspective(clamp(cam.fieldOfView, 1.0f, 179.0f),
                                      static_cast<float>(vp.width) / static_cast<float>(vp.height),
                                      nearPlane, farPlane) *
                    Mat4::view(cam.position, cam.rotation);

    r.passViewport = vp;
    // Half the height over the tangent of half the view angle: 720 pixels at 60 degrees give about
    // 624, so something 1 unit wide at distance 10 covers about 62 pixels. It must be set before
    // drawItems, whose size tests read it.
    r.focalPixels = 0.5f * static_cast<float>(vp.height) /
                    std::tan(0.5f * clamp(cam.fieldOfView, 1.0f, 179.0f) * kDeg2Rad);
    // If the offscreen target cannot be made, the camera is drawn without the fog instead of not
    // at all. Fog cameras share that target, so different viewport sizes make it anew for each.
    const bool fogPass = cam.screenFog.enabled && r.ensureOffscreen(vp.width, vp.height);
    glDepthMask(GL_TRUE);
    if (fogPass) {
        // The effect owns its whole image, so it always starts from the clear colour.
        glBindFramebuffer(GL_FRAMEBUFFER, r.offscreen.framebuffer.id());
        glViewport(0, 0, vp.width, vp.height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, r.sceneFramebuffer());
        glViewport(vp.x, vp.y, vp.width, vp.height);
        if (cam.clear != ClearMode::None) {
            // glClear ignores the viewport. Without the scissor rectangle a second camera in a
            // corner would wipe the first one's image.
            glEnable(GL_SCISSOR_TEST);
            glScissor(vp.x, vp.y, vp.width, vp.height);
            glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1);
            glClear(cam.clear == ClearMode::Color ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                                                  : GL_DEPTH_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }
    }
    r.drawItems(list, env, cam, viewProj);
    r.drawLines(viewProj);
    r.check("scene");
    if (fogPass) {
        r.compositeFog(cam, vp);
        r.check("screen fog");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::drawOverlay(std::span<const OverlayQuad> quads) {
    Impl& r = *impl_;
    // Has to come before the UI is drawn, as the stretched scene would cover it. It also runs when
    // there are no quads to show.
    r.resolveScene();
    buildOverlay(quads, r.overlayGeometry);
    if (r.overlayGeometry.vertices.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, r.drawableWidth, r.drawableHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(r.overlayProgram.id());
    glUniform2f(r.overlayScreen, static_cast<float>(r.drawableWidth), static_cast<float>(r.drawableHeight));
    glUniform1i(r.overlayTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(r.overlayVao.id());
    glBindBuffer(GL_ARRAY_BUFFER, r.overlayBuffer.id());
    const auto& verts = r.overlayGeometry.vertices;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(OverlayVertex)), verts.data(),
                 GL_STREAM_DRAW);
    for (const OverlayBatch& b : r.overlayGeometry.batches) {
        // Null for a batch of plain colour, and for a texture destroyed after its quad was made;
        // both are drawn with white.
        const GpuTexture* t = r.texture(b.texture);
        glBindTexture(GL_TEXTURE_2D, t ? t->texture.id() : r.white.id());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
        ++r.stats.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    r.check("overlay");
}

// Copies a scaled scene to the window if no overlay or capture did so. Lines last until here, so
// one added after the last camera is dropped without being seen.
void Renderer::endFrame() {
    impl_->resolveScene();
    impl_->debugLines.clear();
    impl_->check("end frame");
}

void Renderer::debugLine(Vec3 from, Vec3 to, Color color) { impl_->debugLines.push_back({from, to, color}); }

// The ray ends at origin + direction, so the length of `direction` is the length drawn.
void Renderer::debugRay(Vec3 origin, Vec3 direction, Color color) {
    impl_->debugLines.push_back({origin, origin + direction, color});
}

// Call it before the buffers are swapped, since the back buffer's contents are undefined after
// that. What is in the picture depends on what has been drawn so far; a scaled scene is copied to
// the window first.
Bitmap Renderer::captureFrame() {
    Impl& r = *impl_;
    r.resolveScene();
    Bitmap img;
    img.width = r.drawableWidth;
    img.height = r.drawableHeight;
    img.format = PixelFormat::Rgba8;
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(img.height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    img.pixels.resize(bottomUp.size());
    // GL delivers the bottom row first and images start at the top: with 4 rows, row 0 takes the
    // last one read, row 3.
    for (int y = 0; y < img.height; ++y) {
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(img.height - 1 - y) * row, row,
                    img.pixels.data() + static_cast<std::size_t>(y) * row);
    }
    // Blending leaves arbitrary alpha in the window, which would make parts of a saved picture
    // transparent.
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    r.check("capture");
    return img;
}

// Hands over the list and leaves an empty one, so each message is reported once.
std::vector<std::string> Renderer::takeGlErrors() { return std::exchange(impl_->glErrors, {}); }

// A reference to the running counters, which beginFrame sets back to zero. Copy them to compare
// frames.
const FrameStats& Renderer::stats() const { return impl_->stats; }

} // namespace vorgo
