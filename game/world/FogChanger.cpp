/*
 * Overwrites the fog colour, fog mode and ambient light once at the start, turning fog on; without
 * render settings it changes nothing.
 */
#include "game/world/FogChanger.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/render/render_settings.h"

namespace vorgo {

namespace {
// Maps a byte to 0..1, clamping first: 51 gives 0.2, 300 gives 1 and -5 gives 0.
float unit(int byte) { return static_cast<float>(std::clamp(byte, 0, 255)) / 255.0f; }
} // namespace

void FogChanger::onStart() {
    RenderSettings* s = renderSettings(world());
    if (!s) return;
    s->fog = true;
    s->fogColor = {unit(R), unit(G), unit(B), unit(A)};
    // Linear between the distances the scene set.
    s->fogMode = FogMode::Linear;
    // The alphas start at 0 like the other channels, so each one has to be set to count.
    s->ambientLight = {unit(R_am), unit(G_am), unit(B_am), unit(A_am)};
}

namespace {
const Registration reg = registerComponent<FogChanger>("FogChanger", [](auto& t) {
    t.field("R", &FogChanger::R);
    t.field("G", &FogChanger::G);
    t.field("B", &FogChanger::B);
    t.field("A", &FogChanger::A);
    t.field("R_am", &FogChanger::R_am);
    t.field("G_am", &FogChanger::G_am);
    t.field("B_am", &FogChanger::B_am);
    t.field("A_am", &FogChanger::A_am);
});
} // namespace

} // namespace vorgo
