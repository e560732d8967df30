// Game time. Frame time and the fixed step are scaled by timeScale; a scale of 0
// holds waits and physics.
#pragma once

#include <cstdint>

namespace vorgo {

struct Time {
    double time = 0;              // scaled game time at the start of this frame
    double unscaledTime = 0;
    float deltaTime = 0;          // scaled frame time; the fixed step while a physics step runs
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.25f; // a stall never feeds more than this into one frame
    uint64_t frameCount = 0;      // frames started so far; the first frame is frame 0
    bool inPhysicsStep = false;
    bool inFrame = false;          // between the start and the end of step()
};

} // namespace vorgo
