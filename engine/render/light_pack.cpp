/*
 * Picks lights in two passes and appends them to fixed-size arrays. Directional lights are packed
 * before local ones, which keeps them at the front where `directional` counts them.
 */
#include "engine/render/light_pack.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorgo {
namespace {

// The strongest channel counts, so a pure blue light ranks level with a white one of equal
// intensity.
float brightness(const DrawLight& l) { return l.intensity * std::max({l.color.r, l.color.g, l.color.b}); }

void put(PackedLights& p, const DrawLight& l) {
    int i = p.count++;
    float type = l.type == LightType::Directional ? 0.0f : (l.type == LightType::Point ? 1.0f : 2.0f);
    Vec3 d = l.direction.normalized();
    // A direction without length falls back to forward.
    if (d.lengthSquared() == 0) d = Vec3::forward();
    p.position[i * 4 + 0] = l.position.x;
    p.position[i * 4 + 1] = l.position.y;
    p.position[i * 4 + 2] = l.position.z;
    p.position[i * 4 + 3] = type;
    p.direction[i * 4 + 0] = d.x;
    p.direction[i * 4 + 1] = d.y;
    p.direction[i * 4 + 2] = d.z;
    p.direction[i * 4 + 3] = std::max(l.range, 0.0f);
    p.color[i * 3 + 0] = l.color.r * l.intensity;
    p.color[i * 3 + 1] = l.color.g * l.intensity;
    p.color[i * 3 + 2] = l.color.b * l.intensity;
    // A soft rim: full light inside 80 % of the cone.
    float half = clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
    // Cosine shrinks as the angle grows, so the outer value is the smaller: a 60 degree cone
    // stores cos 30 = 0.866 and cos 24 = 0.914.
    p.cone[i * 2 + 0] = std::cos(half);
    p.cone[i * 2 + 1] = std::cos(half * 0.8f);
}

} // namespace

PackedLights packLights(std::span<const DrawLight> lights, Vec3 viewer) {
    PackedLights p{};
    for (const DrawLight& l : lights) {
        if (p.directional == kMaxDirectionalLights) break;
        if (l.enabled && l.type == LightType::Directional && brightness(l) > 0) {
            put(p, l);
            ++p.directional;
        }
    }
    struct Candidate {
        float score;
        const DrawLight* light;
    };
    std::vector<Candidate> local;
    for (const DrawLight& l : lights) {
        if (!l.enabled || l.type == LightType::Directional || brightness(l) <= 0 || l.range <= 0) continue;
        // Distance from the viewer to the edge of the light's reach, 0 inside it. Brightness 2,
        // range 10 and a viewer 13 away give 20 / (1 + 9) = 2.
        float outside = std::max(distance(l.position, viewer) - l.range, 0.0f);
        local.push_back({brightness(l) * l.range / (1.0f + outside * outside), &l});
    }
    // List order stays unless there are too many; equal scores then keep it too.
    if (static_cast<int>(local.size()) > kMaxLocalLights) {
        std::stable_sort(local.begin(), local.end(),
                         [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
        local.resize(kMaxLocalLights);
    }
    for (const Candidate& c : local) put(p, *c.light);
    return p;
}

} // namespace vorgo
