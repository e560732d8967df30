// Desktop play with a captured mouse, on the Park as it ships: what captures and frees the
// mouse, how its motion turns the view, and what a click does while it is captured. The
// window is played by the test: it says capture works and feeds motion, focus and clicks
// through the input layer, as the window loop does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/app/runtime.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelPortal.h"
#include "game/items/CollectablesInventory.h"
#include "game/player/FirstPersonController.h"
#include "game/player/ForCamRotate.h"
#include "game/player/PlayerViewRay.h"

namespace vorgo {
namespace {

constexpr float kDt = 1.0f / 60;
const Vec2 kOpenView{200, 400};    // left of the look panel: no element there on a desktop
const Vec2 kLookPanel{900, 400};
const char* kButton = "PlayerUI/InteractiveControls/ActionButton";

struct Park {
    explicit Park(ControlScheme controls = ControlScheme::Desktop, bool window = true) {
        RuntimeOptions opt;
        opt.contentDir = defaultContentDir();
        opt.settings.controls = controls;
        rt = std::make_unique<Runtime>(std::move(opt));
        rt->input().cursor().setSupported(window);
        for (auto& e : rt->loadBuildList()) ADD_FAILURE() << e;
        for (auto& e : rt->loadScene(1)) ADD_FAILURE() << e;
        frames(30);
    }
    // One frame with `feed` putting its events in first.
    void frame(const std::function<void(Input&)>& feed = {}) {
        rt->input().beginFrame();
        if (feed) feed(rt->input());
        rt->frame(kDt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void click(Vec2 at) {
        frame([&](Input& in) { in.pointer({PointerEvent::Kind::Down, 0, at}); });
        frame([&](Input& in) { in.pointer({PointerEvent::Kind::Up, 0, at}); });
    }
    void key(const char* name) {
        frame([&](Input& in) { in.keyDown(name); });
        frame([&](Input& in) { in.keyUp(name); });
    }
    void move(Vec2 d) {
        frame([&](Input& in) { in.cursor().motion(d); });
    }
    // Whether the window holds the mouse captured, once this frame's events have told.
    bool captured() {
        frames(2);
        return rt->input().cursor().captured();
    }
    World& world() { return rt->world(); }
    GameObject* at(const char* path) { return world().findPath(path); }
    GameObject* player() { return at("FPSController"); }
    ForCamRotate& look() { return *player()->getComponent<ForCamRotate>(); }
    GameManager& manager() { return *world().findWithTag("GameManager")->getComponent<GameManager>(); }
    Vec2 centreOf(const char* path) {
        auto r = at(path)->getComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The rig placed facing north, looking `pitch` degrees down, as teleports place it.
    void place(Vec3 p, float pitch) {
        player()->setActive(false);
        player()->transform().setPosition(p);
        player()->transform().setRotation(Quat::euler(0, 0, 0));
        look()._RotatingY = 0;
        look()._RotatingX = pitch;
        at("FPSController/FirstPersonCharacter")->transform().setLocalRotation(Quat::euler(pitch, 0, 0));
        player()->setActive(true);
        frames(30);
    }

    std::unique_ptr<Runtime> rt;
};

// The smallest turn from one heading to another, degrees.
float turn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

TEST(MouseLook, ClicksOnTheViewCaptureTheMouseAndEscapeFocusAndPauseFreeIt) {
    struct Case {
        const char* name;
        std::function<void(Park&)> act;
        bool captured;
    };
    const Case cases[] = {
        {"nothing yet", [](Park&) {}, false},
        {"a click on the open view", [](Park& p) { p.click(kOpenView); }, true},
        {"a click on the look panel", [](Park& p) { p.click(kLookPanel); }, true},
        {"a click on a button",
         [](Park& p) {
             // The pause button, kept from pausing: only its being a button counts.
             p.at("LevelUI/PauseButton")->getComponent<Button>()->onClick.clear();
             p.click(p.centreOf("LevelUI/PauseButton"));
         },
         false},
        {"Escape", [](Park& p) { p.click(kOpenView); p.key("Escape"); }, false},
        {"a lost focus", [](Park& p) { p.click(kOpenView); p.frame([](Input& in) { in.cursor().focusLost(); }); }, false},
        {"the pause menu",
         [](Park& p) {
             p.click(kOpenView);
             p.manager().Pause();
         },
         false},
        {"time standing still, whoever stopped it",
         [](Park& p) {
             p.click(kOpenView);
             p.manager().setEnabled(false);   // it would start the time again
             p.world().time().timeScale = 0;
         },
         false},
        {"a click while paused",
         [](Park& p) {
             p.manager().Pause();
             p.click(kOpenView);
         },
         false},
        {"a click after resuming",
         [](Park& p) {
             p.manager().Pause();
             p.manager().Resume();
             p.click(kOpenView);
         },
         true},
        {"a click again after Escape",
         [](Park& p) {
             p.click(kOpenView);
             p.key("Escape");
             p.click(kOpenView);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Park park;
        c.act(park);
        EXPECT_EQ(park.captured(), c.captured);
        EXPECT_EQ(park.at("PlayerUI/Controls/Crosshair")->activeInHierarchy(), c.captured);
        EXPECT_EQ(park.player()->getComponent<FirstPersonController>()->m_MouseLook.cursorIsLocked(), c.captured);
        // How to take the mouse is said only while it is free in play.
        EXPECT_EQ(park.at("PlayerUI/Controls/ClickHint")->activeInHierarchy(),
                  !c.captured && park.world().time().timeScale > 0 && !park.manager().pauseMenu->activeSelf());
    }
}

TEST(MouseLook, TouchPlayAndHeadlessRunsNeverCaptureAndKeepTheTouchParts) {
    struct Case {
        const char* name;
        ControlScheme controls;
        bool window;
        bool touchParts;   // the look panel's hint shows
    };
    const Case cases[] = {
        {"touch controls in a window", ControlScheme::Touch, true, true},
        {"desktop, headless", ControlScheme::Desktop, false, true},
        {"desktop in a window", ControlScheme::Desktop, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Park park(c.controls, c.window);
        EXPECT_EQ(park.at("PlayerUI/Controls/LookPanel/Hint")->activeInHierarchy(), c.touchParts);
        EXPECT_EQ(park.at("PlayerUI/Controls/ClickHint")->activeInHierarchy(), !c.touchParts) << "a desktop window only";
        if (c.controls == ControlScheme::Desktop) {
            EXPECT_FALSE(park.at("PlayerUI/Controls/JoystickArea")->activeInHierarchy());
        }
        bool captures = c.controls == ControlScheme::Desktop && c.window;
        EXPECT_EQ(park.player()->getComponent<FirstPersonController>()->m_MouseLook.lockCursor, captures);
        park.click(kOpenView);
        EXPECT_EQ(park.captured(), captures);
    }
}

TEST(MouseLook, AFrozenPlayerLetsTheMouseGoAndTakesItBackWhenHeMovesAgain) {
    Park park;
    park.click(kOpenView);
    ASSERT_TRUE(park.captured());
    auto* controller = park.player()->getComponent<FirstPersonController>();
    controller->setEnabled(false);
    EXPECT_FALSE(park.captured()) << "a capture or a cutscene shows the cursor";
    controller->setEnabled(true);
    EXPECT_TRUE(park.captured()) << "no new click needed";
}

TEST(MouseLook, MotionTurnsTheViewLikeADragAtTheSlidersSensitivity) {
    struct Case {
        float sensitivity;
        Vec2 motion;      // screen pixels, y down
        float heading;    // degrees, expected
        float pitch;      // degrees, positive looks down
    };
    const Case cases[] = {
        {30, {100, 0}, 30, 0},
        {60, {-50, 20}, -30, 12},
        {100, {0, -30}, 0, -30},
        {100, {0, 500}, 0, 80},   // held at TiltMax
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sensitivity " << c.sensitivity << ", motion " << c.motion.x << "," << c.motion.y);
        Park park;
        GameObject* slider = park.world().createObject("Sens");
        slider->addComponent<Slider>()->value = c.sensitivity;
        park.look().SliderSens = slider;
        park.frames(2);
        ASSERT_EQ(park.look()._mouseSensivity, c.sensitivity);
        park.click(kOpenView);
        park.frames(2);
        float heading0 = -park.look()._RotatingY, pitch0 = park.look()._RotatingX;
        // Split over two frames: motion counts wherever the frame boundary falls.
        park.move(c.motion * 0.5f);
        park.move(c.motion * 0.5f);
        park.frames(1);
        EXPECT_NEAR(-park.look()._RotatingY - heading0, c.heading, 1e-3f);
        EXPECT_NEAR(park.look()._RotatingX, std::min(pitch0 + c.pitch, park.look().TiltMax), 1e-3f);
        EXPECT_NEAR(turn(heading0 + c.heading, park.player()->transform().eulerAngles().y), 0, 1e-2f) << "the rig faces that way";
    }
}

TEST(MouseLook, TheCapturedMouseAndADragOnTheLookPanelTurnAlike) {
    const Vec2 way{120, -45};
    Park dragged(ControlScheme::Desktop, false);   // headless: a press on the panel drags
    dragged.frame([&](Input& in) { in.pointer({PointerEvent::Kind::Down, 0, kLookPanel}); });
    dragged.frame([&](Input& in) { in.pointer({PointerEvent::Kind::Move, 0, kLookPanel + way}); });
    dragged.frame([&](Input& in) { in.pointer({PointerEvent::Kind::Up, 0, kLookPanel + way}); });

    Park captured;
    captured.click(kOpenView);
    captured.frames(1);
    captured.move(way);
    captured.frames(1);
    EXPECT_NEAR(captured.look()._RotatingY, dragged.look()._RotatingY, 1e-4f);
    EXPECT_NEAR(captured.look()._RotatingX, dragged.look()._RotatingX, 1e-4f);
    EXPECT_NE(captured.look()._RotatingY, 0);

    // Freed, the mouse turns nothing by moving; it is a pointer again.
    captured.key("Escape");
    float y = captured.look()._RotatingY;
    captured.frames(1);
    captured.move(way);
    captured.frame([&](Input& in) { in.pointer({PointerEvent::Kind::Move, 0, kLookPanel}); });
    EXPECT_EQ(captured.look()._RotatingY, y);
}

TEST(MouseLook, AClickWhileCapturedPressesTheShownActionButtonOnly) {
    Park park;
    int presses = 0;
    park.at(kButton)->getComponent<Button>()->addListener([&] { ++presses; });

    // Nothing to act on: the button is hidden and the click does nothing.
    ASSERT_FALSE(park.at(kButton)->activeSelf());
    park.click(kOpenView);
    park.frames(1);
    park.click(kOpenView);
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(park.captured());

    // A loose box below the view: the ray shows the button, and a click picks the box up.
    park.key("Escape");
    park.place({-6, 1.2f, -7.2f}, 48);
    auto* ray = park.player()->getComponent<PlayerViewRay>();
    ASSERT_TRUE(park.at(kButton)->activeSelf());
    park.click(kOpenView);
    EXPECT_EQ(presses, 0) << "the click that captures is not the player's action";
    EXPECT_FALSE(ray->Grabed);
    park.frames(1);
    park.click(kOpenView);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(ray->Grabed);
    EXPECT_TRUE(park.captured()) << "acting keeps the mouse";

    // The right button sets it down again, as the Put button would; free, it does not.
    park.key("Escape");
    park.key("Mouse1");
    EXPECT_TRUE(ray->Grabed) << "a free right click is no Put";
    park.click(kOpenView);
    park.frames(1);
    park.key("Mouse1");
    EXPECT_FALSE(ray->Grabed);
    EXPECT_TRUE(park.captured());
}

TEST(MouseLook, APortalTakesTheCapturedClickOrEAndTheNextLevelKeepsTheMouse) {
    for (bool withE : {false, true}) {
        SCOPED_TRACE(withE ? "E" : "a click on the view");
        Park park;
        GameObject* door = park.world().createObject("Door");
        auto* portal = door->addComponent<LevelPortal>();
        portal->LevelManager = 1;   // the Park again
        portal->PortalIndex = 1;
        park.frames(1);
        Collider* view = park.world().find("PlayerView", true)->getComponent<Collider>();
        ASSERT_NE(view, nullptr);
        portal->onTriggerEnter(*view);
        ASSERT_TRUE(park.at(kButton)->activeSelf());

        park.click(kOpenView);
        park.frames(1);
        ASSERT_EQ(park.world().find("Door"), door) << "capturing the mouse is not a press";
        // The E key does what the shown button promises, as the click does.
        if (withE) park.key("E");
        else park.click(kOpenView);
        park.frames(70);
        EXPECT_EQ(park.world().find("Door"), nullptr) << "did not go through the portal";
        EXPECT_EQ(park.rt->scenes().currentName(), "Park");
        EXPECT_EQ(park.rt->store().getInt("PortalIndex"), 1);
        EXPECT_TRUE(park.captured());
        EXPECT_TRUE(park.player()->getComponent<FirstPersonController>()->m_MouseLook.cursorIsLocked());
    }
}

// A cutscene that hides the rig lets the cursor go; the level it leads to takes the mouse
// up again unless the player freed it himself in between.
TEST(MouseLook, AfterACutsceneTheNextLevelTakesTheMouseUpAgainUnlessThePlayerFreedIt) {
    for (bool freed : {false, true}) {
        SCOPED_TRACE(freed ? "freed with Escape" : "left captured");
        Park park;
        park.click(kOpenView);
        ASSERT_TRUE(park.captured());
        park.player()->setActive(false);
        EXPECT_FALSE(park.captured()) << "the hidden rig holds nothing";
        if (freed) park.key("Escape");
        for (auto& e : park.rt->loadScene(1)) ADD_FAILURE() << e;
        park.frames(5);
        EXPECT_EQ(park.captured(), !freed);
    }
}

// The album wants the pointer for its buttons and turn panel: a duck found with the mouse
// captured opens it with the cursor free, and closing it takes the mouse up again.
TEST(MouseLook, TheOpenAlbumFreesTheMouseAndClosingItTakesItBack) {
    Park park;
    park.click(kOpenView);
    ASSERT_TRUE(park.captured());
    auto* album = park.at("Album")->getComponent<CollectablesInventory>();
    album->ShowCollectables();
    EXPECT_FALSE(park.captured());
    park.click(park.centreOf("Album/Canvas/Panel/Close"));
    EXPECT_FALSE(album->open()) << "the free mouse works its close control";
    EXPECT_TRUE(park.captured()) << "no new click needed";
}

} // namespace
} // namespace vorgo
