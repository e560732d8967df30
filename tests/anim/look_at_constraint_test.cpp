// The head constraint: blended by its weight from the pose at start, never past its limit.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/anim/look_at_constraint.h"
#include "tests/anim/anim_fixture.h"

namespace vorgo::test {
namespace {

class LookAt : public AnimFixture {};

// A head under a body turned 90 degrees, so the constraint has to work in the parent's frame.
Json head(const std::string& name, float x, float weight, float maxAngle) {
    return {{"name", name},
            {"position", {x, 0, 0}},
            {"rotation", {0, 90, 0}},
            {"children",
             {{{"name", "Head"},
               {"components", {{{"type", "LookAtConstraint"}, {"target", name + "Target"}, {"weight", weight}, {"maxAngle", maxAngle}}}}}}}};
}

TEST_F(LookAt, TurnsByItsWeightWithinItsLimitAndBackToRestAtZero) {
    struct Case {
        const char* name;
        float weight, maxAngle, expectTurn;
    };
    // The target stands 90 degrees to the head's left of its rest facing (+x in the world).
    const Case cases[] = {{"full", 1, 180, 90}, {"half", 0.5f, 180, 45}, {"limited", 1, 60, 60},
                          {"limited, half", 0.5f, 60, 30}, {"off", 0, 180, 0}, {"beyond 1", 3, 180, 90}};
    std::vector<Json> objects;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "Body" + std::to_string(i);
        const float x = 20.0f * static_cast<float>(i);
        objects.push_back(head(name, x, cases[i].weight, cases[i].maxAngle));
        objects.push_back({{"name", name + "Target"}, {"position", {x, 0, 10}}});
    }
    ASSERT_TRUE(load(objects).empty());
    step(2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Vec3 rest{1, 0, 0};
        const Vec3 fwd = world.findPath("Body" + std::to_string(i) + "/Head")->transform().forward();
        EXPECT_NEAR(std::acos(std::clamp(dot(fwd, rest), -1.0f, 1.0f)) * 57.29578f, cases[i].expectTurn, 0.5f);
    }
}

} // namespace
} // namespace vorgo::test
