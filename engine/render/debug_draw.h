// Debug lines and rays that components draw for one frame (or for a while), like the
// look-at ray. Collecting is cheap and GL-free, so components call it in headless runs
// too; only a window draws the lines.
//
// A line added during a frame is drawn after that frame; with a duration it stays until
// that much game time has passed. Main thread only.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_types.h"

namespace vorgo {

class World;

class DebugDraw {
public:
    void line(Vec3 from, Vec3 to, Color color = {1, 1, 1, 1}, float duration = 0);
    // A ray's length is its direction's length.
    void ray(Vec3 origin, Vec3 direction, Color color = {1, 1, 1, 1}, float duration = 0);

    // The lines to draw now.
    const std::vector<DebugLine>& lines() const { return lines_; }
    // Called by the runtime before each frame with the game time: drops the lines that
    // were drawn once and those whose time is up.
    void newFrame(double gameTime);
    void clear();

private:
    std::vector<DebugLine> lines_;
    std::vector<double> until_;   // game time up to which each line stays; -1: one frame
    double now_ = 0;
};

// Through the world's service; nothing happens in a bare world.
void debugLine(World& world, Vec3 from, Vec3 to, Color color = {1, 1, 1, 1}, float duration = 0);
void debugRay(World& world, Vec3 origin, Vec3 direction, Color color = {1, 1, 1, 1}, float duration = 0);

} // namespace vorgo
