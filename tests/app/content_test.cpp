// Every scene of the game's own build list loads without errors and runs a few frames.
#include <gtest/gtest.h>

#include "engine/app/ads.h"
#include "engine/app/runtime.h"

namespace vorgo {
namespace {

TEST(Content, EverySceneOfTheBuildListLoadsAndRuns) {
    RuntimeOptions opt;
    opt.contentDir = defaultContentDir();
    opt.ads = std::make_unique<LocalAdService>();
    Runtime rt(std::move(opt));
    auto errors = rt.loadBuildList();
    ASSERT_EQ(errors, std::vector<std::string>{});
    ASSERT_GE(rt.scenes().sceneCount(), 10);
    for (int i = 0; i < rt.scenes().sceneCount(); ++i) {
        SCOPED_TRACE(rt.scenes().scenes()[i]);
        EXPECT_EQ(rt.loadScene(i), std::vector<std::string>{});
        rt.frames(5);
        EXPECT_NE(rt.world().findWithTag("GameManager"), nullptr) << "every scene has its game manager";
    }
}

} // namespace
} // namespace vorgo
