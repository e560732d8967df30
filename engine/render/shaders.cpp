#include "engine/render/shaders.h"

#include <vector>

namespace vorgo::gl {

static_assert(kMaxPackedLights == 10, "MAX_LIGHTS in the scene shader must match");

namespace {

// Instanced: one draw call for every item of a batch (same mesh, texture and faces).
// Per instance: the model matrix, its normal matrix, colour, emissive, and the local
// lights that reach the item (up to eight indices into the packed lights, four bits
// each) with its count and flags (bits 0-3 count, 4 unlit, 5 flat shading).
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
layout(location = 12) in uint iLights;
layout(location = 13) in uint iBits;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec3 vEmissive;
flat out uint vLights;
flat out uint vBits;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUv = aUv;
    vColor = iColor;
    vEmissive = iEmissive;
    vLights = iLights;
    vBits = iBits;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kSceneFragment = R"(#version 330 core
#define MAX_LIGHTS 10
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec3 vEmissive;
flat in uint vLights;
flat in uint vBits;
out vec4 outColor;
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform int uDirectionalCount;        // the first lights, which reach everything
uniform vec4 uLightPos[MAX_LIGHTS];   // xyz position, w type: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[MAX_LIGHTS];   // xyz where it shines to, w range
uniform vec3 uLightColor[MAX_LIGHTS]; // colour times intensity
uniform vec2 uLightCone[MAX_LIGHTS];  // cosines of the outer and inner half angles
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogDensity;

vec3 shine(int i, vec3 n) {
    int type = int(uLightPos[i].w + 0.5);
    vec3 L;
    float atten = 1.0;
    if (type == 0) {
        L = -uLightDir[i].xyz;
    } else {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        L = d / max(dist, 1e-4);
        float t = clamp(dist / max(uLightDir[i].w, 1e-4), 0.0, 1.0);
        float window = 1.0 - t * t;
        atten = window * window / (1.0 + 9.0 * t * t);
        if (type == 2) atten *= smoothstep(uLightCone[i].x, uLightCone[i].y, dot(-L, uLightDir[i].xyz));
    }
    return uLightColor[i] * (max(dot(n, L), 0.0) * atten);
}

void main() {
    vec4 base = vColor;
    // Mesh uvs have v up; texture rows are stored top first.
    if (uTextured != 0) base *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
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
        for (int i = 0; i < uDirectionalCount; ++i) light += shine(i, n);
        // Only the local lights whose range reaches the item: a lamp across the level
        // costs its pixels nothing.
        int count = int(vBits & 15u);
        for (int k = 0; k < count; ++k) light += shine(int((vLights >> uint(4 * k)) & 15u), n);
        rgb *= light;
    }
    rgb += vEmissive;
    if (uFogOn != 0) {
        float dist = length(vWorld - uCameraPos);
        float keep;
        if (uFogOn == 1) keep = clamp((uFogRange.y - dist) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        else if (uFogOn == 2) keep = exp(-uFogDensity * dist);
        else keep = exp(-(uFogDensity * dist) * (uFogDensity * dist));
        rgb = mix(uFogColor, rgb, keep);
    }
    outColor = vec4(rgb, base.a);
}
)";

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

constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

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

constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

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

std::optional<GLuint> compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return std::nullopt;
    }
    return s;
}

} // namespace

ShaderSource sceneShader() { return {"scene", kSceneVertex, kSceneFragment}; }
ShaderSource lineShader() { return {"lines", kLineVertex, kLineFragment}; }
ShaderSource overlayShader() { return {"overlay", kOverlayVertex, kOverlayFragment}; }
ShaderSource screenFogShader() { return {"screen fog", kFullscreenVertex, kScreenFogFragment}; }

std::optional<Program> buildProgram(const ShaderSource& src, std::string& error) {
    auto vs = compile(GL_VERTEX_SHADER, src.vertex, error);
    if (!vs) {
        error = std::string(src.name) + ": " + error;
        return std::nullopt;
    }
    auto fs = compile(GL_FRAGMENT_SHADER, src.fragment, error);
    if (!fs) {
        glDeleteShader(*vs);
        error = std::string(src.name) + ": " + error;
        return std::nullopt;
    }
    Program p(glCreateProgram());
    glAttachShader(p.id(), *vs);
    glAttachShader(p.id(), *fs);
    glLinkProgram(p.id());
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
