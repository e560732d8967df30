/*
 * Produces the camera's landing offset as a triangle wave over twice BobDuration, advanced by a
 * routine. The routine keeps a reference to the Time it is given, so that object must outlive it.
 */
#include "game/player/LandingBob.h"

#include "engine/core/time.h"
#include "game/player/settings_codec.h"

namespace vorgo {

Routine LandingBob::DoBobCycle(const Time& time) {
    const float total = 2 * BobDuration;
    for (float t = 0; t < total; t += time.deltaTime) {
        // With 0.12 seconds, t = 0.06 and t = 0.18 both give half depth.
        float depth = t < BobDuration ? t / BobDuration : (total - t) / BobDuration;
        offset_ = BobAmount * depth;
        co_await wait(0);
    }
    offset_ = 0;
}

Json FieldCodec<LandingBob>::get(const LandingBob& b) {
    return {{"BobDuration", b.BobDuration}, {"BobAmount", b.BobAmount}};
}

Error FieldCodec<LandingBob>::set(LandingBob& b, const Json& j, const BindContext& ctx) {
    return settings::bind(j, ctx, settings::entry("BobDuration", b.BobDuration),
                          settings::entry("BobAmount", b.BobAmount));
}

} // namespace vorgo
