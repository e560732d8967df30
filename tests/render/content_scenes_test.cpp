// Every scene of the build list loads and draws without a GL error or a content problem,
// its fog and ambient settings read cleanly, and leaving out what its walls hide changes
// no pixel of its first view.
#include <gtest/gtest.h>

#include "engine/app/runtime.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/gl_window.h"
#include "gl_test_env.h"

namespace vorgo {
namespace {

TEST(ContentScenes, EverySceneDrawsCleanly) {
    WindowResult w = testing::openTestWindow("content scenes test", 320, 180);
    // A machine without a suitable OpenGL window skips the test. Once there is a window, failing
    // to create a drawer is a real failure.
    if (!w.window) GTEST_SKIP() << "no OpenGL 3.3 window here (" << w.error << ")";
    RendererSettings rs;
    rs.checkGlErrors = true;
    FrameDrawerResult d = FrameDrawer::create(VORGO_TEST_CONTENT_DIR, rs);
    ASSERT_TRUE(d.drawer) << d.error;
    RendererSettings everything = rs;
    // The second drawer differs from the first in this one setting, so a difference between their
    // pictures comes from culling.
    everything.occlusionCulling = false;
    FrameDrawerResult plain = FrameDrawer::create(VORGO_TEST_CONTENT_DIR, everything);
    ASSERT_TRUE(plain.drawer) << plain.error;

    RuntimeOptions opt;
    opt.contentDir = VORGO_TEST_CONTENT_DIR;
    Runtime rt(std::move(opt));
    // Comparing with an empty list, rather than checking the size, makes a failure print the
    // messages themselves.
    ASSERT_EQ(rt.loadBuildList(), std::vector<std::string>{});
    DrawableSize size = w.window->drawableSize();
    rt.ui().setScreenSize(size.width, size.height);
    // With an empty build list the loop below would check nothing and still pass.
    ASSERT_GT(rt.scenes().sceneCount(), 0);
    for (int i = 0; i < rt.scenes().sceneCount(); ++i) {
        SCOPED_TRACE(rt.scenes().scenes()[static_cast<size_t>(i)]);
        ASSERT_EQ(rt.loadScene(i), std::vector<std::string>{});
        std::vector<std::string> settingsProblems;
        sceneRenderSettings(rt.scenes().sceneSettings(), &settingsProblems);
        EXPECT_EQ(settingsProblems, std::vector<std::string>{});
        for (int f = 0; f < 3; ++f) {
            rt.input().beginFrame();
            rt.frame(1.0f / 60);
            d.drawer->draw(rt.world(), rt.ui(), rt.renderSettings(), &rt.debugDraw(), size.width, size.height, "60 fps");
            // The comparison waits for the third frame. The first picture has to be captured
            // before the plain drawer draws the same state into the same window.
            if (f == 2) {
                Bitmap culled = d.drawer->capture();
                plain.drawer->draw(rt.world(), rt.ui(), rt.renderSettings(), &rt.debugDraw(), size.width, size.height,
                                   "60 fps");
                EXPECT_TRUE(culled.pixels == plain.drawer->capture().pixels) << "the same picture without culling";
            }
            w.window->swap();
        }
        // Asked for inside the loop, under the scene's trace, so a failure names the scene it
        // belongs to.
        EXPECT_EQ(d.drawer->takeProblems(), std::vector<std::string>{});
        EXPECT_EQ(plain.drawer->takeProblems(), std::vector<std::string>{});
    }
}

} // namespace
} // namespace vorgo
