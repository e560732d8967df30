/*
 * Turns walking speed into a camera offset by advancing a phase counted in steps and reading two
 * waves from it. Setup comes first, as it supplies the rest pose and the step length.
 */
#include "game/player/HeadBob.h"

#include "engine/core/object.h"
#include "game/player/settings_codec.h"

namespace vorgo {

void HeadBob::Setup(const Transform& camera, float stepInterval) {
    origin_ = camera.localPosition();
    interval_ = stepInterval > 0 ? stepInterval : 1;
    phase_ = 0;
}

Vec3 HeadBob::DoHeadBob(float speed, float dt) {
    // fmod keeps the sign of its input, so a negative speed needs the shift below to stay in
    // range.
    phase_ = std::fmod(phase_ + speed * dt / interval_, 2.0f);
    if (phase_ < 0) phase_ += 2;
    // Starts at rest, so walking off from a stand does not jolt the view.
    float sway = HorizontalBobRange * std::sin(kPi * phase_);
    // At phase 0.5 the default ranges give 0.04 sideways and 0.05 down; at 1.5 the sway is
    // reversed.
    float dip = VerticalBobRange * 0.5f * (1 - std::cos(2 * kPi * phase_));
    return origin_ + Vec3{sway, -dip, 0};
}

Json FieldCodec<HeadBob>::get(const HeadBob& b) {
    return {{"HorizontalBobRange", b.HorizontalBobRange}, {"VerticalBobRange", b.VerticalBobRange}};
}

Error FieldCodec<HeadBob>::set(HeadBob& b, const Json& j, const BindContext& ctx) {
    return settings::bind(j, ctx, settings::entry("HorizontalBobRange", b.HorizontalBobRange),
                          settings::entry("VerticalBobRange", b.VerticalBobRange));
}

} // namespace vorgo
