/*
 * Holds the GLSL text of the scene, line, overlay and screen fog passes and turns a vertex and
 * fragment pair into a linked GL program. The scene's fragment text is completed by
 * sceneFragment(), which puts the constants of a SceneMix in front; the other passes use fixed
 * text. A ShaderSource only points at its strings, and buildProgram() compiles both stages, links
 * them and reports failures as text. A GL context must be current for buildProgram(), while the
 * functions that return sources make no GL calls.
 */
#include "engine/render/shaders.h"

#include <string>
#include <vector>

namespace vorgo::gl {

namespace {

// Instanced: one draw call for every item of a batch (same mesh, texture, faces and
// lights). Per instance: the model matrix, its normal matrix, colour, emissive and flags
// (bit 4 unlit, bit 5 flat shading).
constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec3 iEmissive;
layout(location = 12) in uint iBits;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec3 vEmissive;
flat out uint vBits;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUv = aUv;
    vColor = iColor;
    vEmissive = iEmissive;
    vBits = iBits;
    gl_Position = uViewProj * world;
}
)";

// One program per mix of lights (DIRECTIONAL, POINTS and SPOTS are defined in front),
// fog (FOG) and texturing (TEXTURED): loops of a fixed length over arrays read at fixed
// places are what a software rasteriser runs fast; a loop of a length or an index it
// only learns per pixel costs it several times the light's own arithmetic, and a branch
// on a uniform costs it both sides.
constexpr const char* kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec3 vEmissive;
flat in uint vBits;
out vec4 outColor;
#if TEXTURED
uniform sampler2D uTexture;
#endif
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
#if DIRECTIONAL > 0
uniform vec3 uDirTo[DIRECTIONAL];      // towards the light, normalised
uniform vec3 uDirColor[DIRECTIONAL];   // colour times intensity
#endif
#if POINTS + SPOTS > 0
uniform vec4 uLocalPos[POINTS + SPOTS];    // xyz position, w 1 / range; points first
uniform vec3 uLocalColor[POINTS + SPOTS];
#endif
#if SPOTS > 0
uniform vec3 uSpotDir[SPOTS];   // where it shines to
uniform vec2 uSpotCone[SPOTS];  // cosines of the outer and inner half angles
#endif
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogDensity;

#if POINTS + SPOTS > 0
// Smoothly to nothing at the range; L is the unit vector to the light.
float falloff(int i, out vec3 L) {
    vec3 d = uLocalPos[i].xyz - vWorld;
    float dist = length(d);
    L = d / max(dist, 1e-4);
    float t = clamp(dist * uLocalPos[i].w, 0.0, 1.0);
    float window = 1.0 - t * t;
    return window * window / (1.0 + 9.0 * t * t);
}
#endif

void main() {
    vec4 base = vColor;
    // Mesh uvs have v up; texture rows are stored top first.
#if TEXTURED
    base *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
#endif
    vec3 rgb = base.rgb;
    if ((vBits & 16u) == 0u) {
        vec3 n = normalize(vNormal);
        if ((vBits & 32u) != 0u) {
            // Face normal from screen derivatives, turned to the side the mesh normal is on.
            vec3 fn = cross(dFdx(vWorld), dFdy(vWorld));
            if (dot(fn, fn) > 1e-14) {
                fn = normalize(fn);
                n = dot(fn, n) < 0.0 ? -fn : fn;
            }
        }
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient;
#if DIRECTIONAL > 0
        for (int i = 0; i < DIRECTIONAL; ++i) light += uDirColor[i] * max(dot(n, uDirTo[i]), 0.0);
#endif
#if POINTS > 0
        for (int i = 0; i < POINTS; ++i) {
            vec3 L;
            float atten = falloff(i, L);
            light += uLocalColor[i] * (max(dot(n, L), 0.0) * atten);
        }
#endif
#if SPOTS > 0
        for (int i = 0; i < SPOTS; ++i) {
            vec3 L;
            float atten = falloff(POINTS + i, L) * smoothstep(uSpotCone[i].x, uSpotCone[i].y, dot(-L, uSpotDir[i]));
            light += uLocalColor[POINTS + i] * (max(dot(n, L), 0.0) * atten);
        }
#endif
        rgb *= light;
    }
    rgb += vEmissive;
#if FOG > 0
    float dist = length(vWorld - uCameraPos);
#if FOG == 1
    float keep = clamp((uFogRange.y - dist) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
#elif FOG == 2
    float keep = exp(-uFogDensity * dist);
#else
    float keep = exp(-(uFogDensity * dist) * (uFogDensity * dist));
#endif
    rgb = mix(uFogColor, rgb, keep);
#endif
    outColor = vec4(rgb, base.a);
}
)";

// Line ends arrive in world space, so there is no model matrix here, only the camera's
// view-projection.
constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The colour is interpolated between the two ends and written as it is; this shader applies
// neither light nor fog.
constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// Maps pixels with the origin at the top left to clip space, where y points up, hence the flipped
// y term. With uScreen at 800 by 600, pixel (200, 150) gives x = 200 / 800 * 2 - 1 = -0.5 and y =
// 1 - 150 / 600 * 2 = 0.5. Depth is a constant 0, so what lies on top is not decided by depth
// values from here.
constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in uint aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out uint vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Alpha8 textures are swizzled to (1, 1, 1, r), so one lookup serves both modes.
constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in uint vMode;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    vec4 c = vColor;
    if (vMode == 1u) c *= texture(uTexture, vUv);
    else if (vMode == 2u) c.a *= texture(uTexture, vUv).a;
    outColor = c;
}
)";

// Builds one triangle from gl_VertexID alone, without vertex attributes; draw exactly three
// vertices. Ids 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), so the corners land at (-1, -1),
// (3, -1) and (-1, 3). The triangle overshoots the screen, clipping trims it, and over the visible
// part vUv runs from 0 to 1 on both axes.
constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Reads the finished scene's colour and depth, so it has to run after the scene is drawn into
// those textures. Depth is taken back to a view distance z: with near 1 and far 3, a = 2 and b =
// -3, so a stored depth of 0 (d = -1) gives z = 1 and a stored depth of 1 gives z = 3. uNearFar
// must match the planes of the projection that wrote the depth. The tint colours only the scene's
// share of the mix; at density 0 the fog is 0 and the tint still applies.
constexpr const char* kScreenFogFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform vec3 uFogColor;
uniform vec3 uTint;
uniform float uDensity;
uniform vec2 uNearFar;
out vec4 outColor;
void main() {
    vec3 c = texture(uScene, vUv).rgb;
    float d = texture(uDepth, vUv).r * 2.0 - 1.0;
    float n = uNearFar.x, f = uNearFar.y;
    // Undo the perspective depth to get the distance along the view.
    float a = (f + n) / (f - n), b = -2.0 * f * n / (f - n);
    float z = b / (d - a);
    float fog = 1.0 - exp(-uDensity * z);
    outColor = vec4(mix(c * uTint, uFogColor, fog), 1.0);
}
)";

// Returns a shader object that the caller must delete. On failure the object is already deleted
// here and `error` holds the stage's name and the driver's log.
std::optional<GLuint> compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    // The null length array tells GL that the source ends at its zero byte. GL copies the text in
    // this call, so the string is not needed afterwards.
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // GL counts the closing zero in the log length. A driver with no log may report 0, so the
        // buffer keeps at least one zeroed char and log.data() is still a valid, empty string.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return std::nullopt;
    }
    return s;
}

} // namespace

// The #version line has to come before the defines, which is why kSceneFragment carries none of
// its own. The counts become array sizes and loop bounds: one directional light, two points and
// one spot give uDirTo[1] and uLocalPos[3], with the spot at index POINTS + 0 = 2. A count of 0
// removes the arrays and loops altogether, since GLSL has no zero-length arrays. Whoever sets the
// uniforms must pack lights in the same order, points before spots.
std::string sceneFragment(const SceneMix& mix) {
    return "#version 330 core\n#define DIRECTIONAL " + std::to_string(mix.directional) + "\n#define POINTS " +
           std::to_string(mix.points) + "\n#define SPOTS " + std::to_string(mix.spots) + "\n#define FOG " +
           std::to_string(mix.fog) + "\n#define TEXTURED " + (mix.textured ? "1" : "0") + "\n" + kSceneFragment;
}
// The result keeps a pointer into `fragment`, so that string must outlive the ShaderSource's use.
// Store the text of sceneFragment() in a variable first; a temporary would be gone before a later
// buildProgram() reads it.
ShaderSource sceneShader(const std::string& fragment) { return {"scene", kSceneVertex, fragment.c_str()}; }
ShaderSource lineShader() { return {"lines", kLineVertex, kLineFragment}; }
ShaderSource overlayShader() { return {"overlay", kOverlayVertex, kOverlayFragment}; }
ShaderSource screenFogShader() { return {"screen fog", kFullscreenVertex, kScreenFogFragment}; }

// Errors grow from the inside out: compile() writes "vertex shader: " and the log, and the pass
// name goes in front, as in "overlay: vertex shader: ...". Link errors read "overlay: link: ..."
// instead.
std::optional<Program> buildProgram(const ShaderSource& src, std::string& error) {
    auto vs = compile(GL_VERTEX_SHADER, src.vertex, error);
    if (!vs) {
        error = std::string(src.name) + ": " + error;
        return std::nullopt;
    }
    auto fs = compile(GL_FRAGMENT_SHADER, src.fragment, error);
    if (!fs) {
        // The vertex stage has compiled by now and belongs to no program yet, so it must be
        // released by hand.
        glDeleteShader(*vs);
        error = std::string(src.name) + ": " + error;
        return std::nullopt;
    }
    Program p(glCreateProgram());
    glAttachShader(p.id(), *vs);
    glAttachShader(p.id(), *fs);
    glLinkProgram(p.id());
    // Deleting an attached shader only marks it; GL frees it once no program holds it. Doing this
    // before the link check covers the success and the failure path alike.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(p.id(), GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p.id(), GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p.id(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(src.name) + ": link: " + log.data();
        return std::nullopt;
    }
    return p;
}

} // namespace vorgo::gl
