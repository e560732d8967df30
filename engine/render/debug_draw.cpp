/*
 * Keeps debug lines and their end times in two vectors matched by index, so every change must
 * touch both. Lines gather during a frame, and newFrame drops the finished ones and sets the clock
 * for new durations.
 */
#include "engine/render/debug_draw.h"

#include "engine/core/world.h"

namespace vorgo {

namespace {
// Something that draws rays every frame of a long run must not grow without bound.
constexpr size_t kMaxLines = 65536;
}

void DebugDraw::line(Vec3 from, Vec3 to, Color color, float duration) {
    if (lines_.size() >= kMaxLines) return;
    lines_.push_back({from, to, color});
    // The clock is the frame's start: 2 seconds asked for in a frame begun at 10 last until 12.
    until_.push_back(duration > 0 ? now_ + duration : -1.0);
}

void DebugDraw::ray(Vec3 origin, Vec3 direction, Color color, float duration) {
    line(origin, origin + direction, color, duration);
}

void DebugDraw::newFrame(double gameTime) {
    now_ = gameTime;
    size_t kept = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (until_[i] < 0 || until_[i] < gameTime) continue;
        // Survivors move forward in place; kept never passes i, so no unread line is overwritten.
        lines_[kept] = lines_[i];
        until_[kept] = until_[i];
        ++kept;
    }
    lines_.resize(kept);
    until_.resize(kept);
}

void DebugDraw::clear() {
    lines_.clear();
    until_.clear();
}

void debugLine(World& world, Vec3 from, Vec3 to, Color color, float duration) {
    if (DebugDraw* d = world.services().debug) d->line(from, to, color, duration);
}

void debugRay(World& world, Vec3 origin, Vec3 direction, Color color, float duration) {
    if (DebugDraw* d = world.services().debug) d->ray(origin, direction, color, duration);
}

} // namespace vorgo
