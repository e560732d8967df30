/*
 * Tests the touch controls, from pointer events to joystick deflection, player movement and camera
 * angles. A scene holds a canvas with a joystick on the left, a look panel on the right and a
 * sensitivity slider; Touch feeds it one event per frame. The joystick turns a finger's distance
 * from its press into a deflection, while the panel gathers movement that ForCamRotate and
 * ForCamRotate1 turn into heading and pitch. Screen y grows downwards but the controls count up as
 * positive, so expected values often change sign.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/player/DinamicJoystick.h"
#include "game/player/ForCamRotate.h"
#include "game/player/ForCamRotate1.h"
#include "game/player/JoystickUpper.h"
#include "game/player/Rotation_Panel.h"
#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// Anchors are fractions of the parent. Different anchors with size 0 stretch the rectangle to
// exactly that part; equal anchors give a fixed size around one point, as for the ring and the
// knob.
Json rect(Vec2 anchorMin, Vec2 anchorMax, Vec2 size = {0, 0}) {
    return {{"type", "RectTransform"},
            {"anchorMin", {anchorMin.x, anchorMin.y}},
            {"anchorMax", {anchorMax.x, anchorMax.y}},
            {"sizeDelta", {size.x, size.y}}};
}

Json image() { return {{"type", "Image"}, {"color", "#ffffff20"}}; }

// A 1280x720 canvas: the joystick area is the left half, the look panel the right half.
Json controls(const char* direction = "Both", Json extra = Json::array()) {
    // The ring starts inactive and the knob is its child, so neither shows before a press. The
    // joystick finds both by full path, so renaming an object here means changing Background and
    // Handle below as well.
    Json ring = object("Ring", {{"active", false},
                                {"components", {rect({0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}), image()}},
                                {"children", {object("Knob", {{"components", {rect({0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80}),
                                                                              image()}}})}}});
    Json stick = object("Joystick", {{"components",
                                      {rect({0, 0}, {0.5f, 1}), image(),
                                       {{"type", "DinamicJoystick"},
                                        {"JoystickDirection", direction},
                                        {"Background", "UI/Joystick/Ring"},
                                        {"Handle", "UI/Joystick/Ring/Knob"}}}},
                                     {"children", {ring}}});
    // Starts at half the width, x = 640: presses at x = 300 go to the joystick, those at 900 or
    // 1000 to this panel.
    Json look = object("Look", {{"components", {rect({0.5f, 0}, {1, 1}), image(), {{"type", "Rotation_Panel"}}}}});
    Json slider = object("Sens", {{"components", {{{"type", "Slider"}, {"minValue", 0}, {"maxValue", 200}, {"value", 50}}}}});
    Json children = {stick, look, slider};
    for (auto& e : extra) children.push_back(e);
    return object("UI", {{"components", {rect({0, 0}, {1, 1}), {{"type", "Canvas"}}}}, {"children", children}});
}

struct Touch {
    PlayerScene& s;
    // Runs a frame after every event, so the controls have handled it when the call returns and
    // two moves are not merged into one. The id tells fingers apart.
    void send(PointerEvent::Kind kind, int id, float x, float y) {
        s.input().pointer({kind, id, {x, y}});
        s.frame();
    }
    void down(float x, float y, int id = 1) { send(PointerEvent::Kind::Down, id, x, y); }
    void move(float x, float y, int id = 1) { send(PointerEvent::Kind::Move, id, x, y); }
    void up(float x, float y, int id = 1) { send(PointerEvent::Kind::Up, id, x, y); }
};

struct StickCase {
    const char* name;
    const char* direction;
    Vec2 to;        // where the finger moves, from a press at (300, 400)
    Vec2 input;
};

TEST(DinamicJoystick, RingFloatsUnderTheFingerAndTheDeflectionFollowsIt) {
    // The ring's radius of 100 pixels is full deflection: 50 pixels right gives 0.5. Beyond that
    // the vector is cut to length 1, so 300 right and 300 up gives 0.707 on both axes. A
    // single-axis direction drops the other part: 50 and 50 becomes (0.5, 0).
    const StickCase cases[] = {
        {"half right", "Both", {350, 400}, {0.5f, 0}},
        {"half up", "Both", {300, 350}, {0, 0.5f}},
        {"far up: full", "Both", {300, 100}, {0, 1}},
        {"far diagonal: unit length", "Both", {600, 100}, {0.70710678f, 0.70710678f}},
        {"horizontal only", "Horizontal", {350, 350}, {0.5f, 0}},
        {"vertical only", "Vertical", {350, 350}, {0, 0.5f}},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s(scene({controls(c.direction)}));
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        s.frames(1);
        auto* stick = s.find("UI/Joystick")->getComponent<DinamicJoystick>();
        auto* ring = s.find("UI/Joystick/Ring")->getComponent<RectTransform>();
        auto* knob = s.find("UI/Joystick/Ring/Knob")->getComponent<RectTransform>();
        EXPECT_FLOAT_EQ(stick->HandleLimit, 0.65f);
        Touch t{s};

        t.down(300, 400);
        EXPECT_TRUE(ring->gameObject().activeSelf());
        // The ring centres on the finger wherever it lands, so a press by itself gives no
        // deflection.
        EXPECT_EQ(ring->screenPosition(), (Vec2{300, 400}));
        EXPECT_EQ(stick->input, (Vec2{0, 0}));

        t.move(c.to.x, c.to.y);
        EXPECT_NEAR(stick->Horizontal(), c.input.x, 1e-5f);
        EXPECT_NEAR(stick->Vertical(), c.input.y, 1e-5f);
        // The knob stops at 0.65 of the ring's radius of 100.
        EXPECT_NEAR(knob->anchoredPosition.x, c.input.x * 65, 1e-3f);
        EXPECT_NEAR(knob->anchoredPosition.y, c.input.y * 65, 1e-3f);

        // Lifting must clear the input as well as hide the ring, or the last deflection would go
        // on steering.
        t.up(c.to.x, c.to.y);
        EXPECT_FALSE(ring->gameObject().activeSelf());
        EXPECT_EQ(stick->input, (Vec2{0, 0}));
        EXPECT_EQ(knob->anchoredPosition, (Vec2{0, 0}));
    }
}

TEST(DinamicJoystick, ReleasingStopsThePlayerAtOnce) {
    // PcControls is off so that the rig takes its movement from the joystick.
    Json objects = {floorBox(), controls(), rig({{"PcControls", false}})};
    PlayerScene s(scene(objects));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(5);
    Touch t{s};
    t.down(300, 400);
    // 100 pixels up is the full radius, so the player walks forward at full deflection.
    t.move(300, 300);
    s.seconds(0.5);
    EXPECT_GT(s.player()->transform().position().z, 1.0f);
    t.up(300, 300);
    // The position is read only after two frames have handled the release; from then on half a
    // second may not move the player by more than a millimetre.
    s.frames(2);
    float z = s.player()->transform().position().z;
    s.seconds(0.5);
    EXPECT_NEAR(s.player()->transform().position().z, z, 1e-3f);
}

TEST(JoystickUpper, HidesTheJoystickUntilActivated) {
    Json upper = object("Upper", {{"components", {{{"type", "JoystickUpper"}, {"Joystick", "UI/Joystick"}}}}});
    PlayerScene s(scene({controls(), upper}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(3);
    GameObject* joystick = s.find("UI/Joystick");
    EXPECT_FALSE(joystick->activeSelf());
    s.find("Upper")->getComponent<JoystickUpper>()->Activated = true;
    s.frames(1);
    EXPECT_TRUE(joystick->activeSelf());
    // Activated works as a one-time request: it is cleared again once the joystick has been shown.
    EXPECT_FALSE(s.find("Upper")->getComponent<JoystickUpper>()->Activated);
    // Being visible is not enough: after its time hidden the stick must still take a press and
    // reach full deflection at 100 pixels.
    Touch t{s};
    t.down(300, 400);
    t.move(400, 400);
    EXPECT_FLOAT_EQ(joystick->getComponent<DinamicJoystick>()->Horizontal(), 1);
}

// The rig with the look panel; the slider holds 50, the scene's sensitivity is 100.
Json lookScene(Json look = Json::object()) {
    Json r = rig();
    Json& comps = r["components"];
    for (auto& c : comps)
        if (c["type"] == "ForCamRotate") {
            c["SliderSens"] = "UI/Sens";
            // The limits differ so that a test can tell the lower end of the pitch from the upper
            // one.
            c["TiltMax"] = 60;
            c["TiltMin"] = 30;
            // Applied last, so the caller's values win over the ones set above.
            for (auto& [k, v] : look.items()) c[k] = v;
        }
    return scene({floorBox(), controls(), r});
}

TEST(Rotation_Panel, HandsOutTheMovementSinceTheLastReadWithYUp) {
    // Reading the panel empties it, so a look that read it during the frames would leave nothing
    // for the calls below.
    PlayerScene s(lookScene({{"_mouseSensivity", 0}}));  // the look stays out of the way
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(1);
    auto* panel = s.find("UI/Look")->getComponent<Rotation_Panel>();
    Touch t{s};
    t.down(900, 300);
    EXPECT_TRUE(panel->isDragging);
    t.move(910, 280);
    // From (900, 300) to (910, 280) is 10 right and 20 up, and up counts as positive. The second
    // read gives zero because the first took the movement.
    EXPECT_EQ(panel->MY_GetAngle(), (Vec3{10, 20, 0}));
    EXPECT_EQ(panel->MY_GetAngle(), (Vec3{0, 0, 0}));
    t.move(905, 290);
    EXPECT_EQ(panel->MY_GetAngle(), (Vec3{-5, -10, 0}));

    // A second finger takes over; lifting either ends the drag.
    t.down(1000, 500, 2);
    t.move(1010, 500, 2);
    // The first finger's long move is ignored once the second has taken over, so only the 10
    // pixels of finger 2 are read.
    t.move(800, 100, 1);
    EXPECT_EQ(panel->MY_GetAngle(), (Vec3{10, 0, 0}));
    // Finger 1 no longer steers, yet lifting it still ends the drag and clears the stored angle.
    t.up(800, 100, 1);
    EXPECT_FALSE(panel->isDragging);
    EXPECT_EQ(panel->_rotateAngle, (Vec3{0, 0, 0}));
}

TEST(ForCamRotate, DragTurnsAtTheSliderSensitivityAndPitchStaysInItsRange) {
    PlayerScene s(lookScene());
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    auto* look = s.player()->getComponent<ForCamRotate>();
    GameObject* pivot = s.find("FPSController/FirstPersonCharacter");
    s.frames(1);
    // The slider's 50 has replaced the scene's 100. A pixel turns by sensitivity / 100 degrees.
    EXPECT_FLOAT_EQ(look->_mouseSensivity, 50); // from the slider: half a degree a pixel
    EXPECT_EQ(look->Pivot.get(), pivot);

    Touch t{s};
    t.down(900, 300);
    t.move(940, 320); // 40 right, 20 down
    // 40 pixels right make 20 degrees and 20 down make 10. _RotatingY has the opposite sign of the
    // heading: -20 here is a heading of 20 below. The pitch goes to the pivot, the heading to the
    // player.
    EXPECT_FLOAT_EQ(look->_RotatingY, -20);
    EXPECT_FLOAT_EQ(look->_RotatingX, 10);
    EXPECT_NEAR(pivot->transform().localEulerAngles().x, 10, 1e-3f);
    s.frames(1);
    EXPECT_NEAR(s.player()->transform().eulerAngles().y, 20, 1e-3f);

    // 680 pixels would add 340 degrees, so the limit of 60 is what stops it. The move up, worth
    // 1000 degrees, ends at -30 in the same way.
    t.move(940, 1000); // far down: no lower than TiltMax
    EXPECT_FLOAT_EQ(look->_RotatingX, 60);
    t.move(940, -1000); // far up: no higher than -TiltMin
    EXPECT_FLOAT_EQ(look->_RotatingX, -30);
    // Heading has no limit.
    t.move(940 + 2000, -1000);
    // -20 minus 2000 pixels at half a degree is -1020. As a heading that is 1020 - 2 * 360 = 300,
    // which the check below expects.
    EXPECT_FLOAT_EQ(look->_RotatingY, -1020);
    t.up(940 + 2000, -1000);
    s.frames(1);
    EXPECT_NEAR(s.player()->transform().eulerAngles().y, 300, 1e-2f);

    // A slider change is picked up on the next frame.
    s.find("UI/Sens")->getComponent<Slider>()->setValue(100);
    s.frames(1);
    EXPECT_FLOAT_EQ(look->_mouseSensivity, 100);
}

// Zero acts as a switch: the slider still holds 50, but it is not copied into the look, so the
// drag of 100 pixels turns nothing.
TEST(ForCamRotate, ZeroSensitivityStopsTheLookAndTheSliderRead) {
    PlayerScene s(lookScene({{"_mouseSensivity", 0}}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    auto* look = s.player()->getComponent<ForCamRotate>();
    Touch t{s};
    t.down(900, 300);
    t.move(1000, 300);
    s.frames(2);
    EXPECT_FLOAT_EQ(look->_mouseSensivity, 0);
    EXPECT_FLOAT_EQ(look->_RotatingY, 0);
}

TEST(ForCamRotate, APlacementKeepsItsViewOnlyWithTheLookAngles) {
    struct Case {
        const char* name;
        bool setAngles;
        float heading; // after the next frames
    };
    const Case cases[] = {{"rotation and angles", true, 90}, {"rotation only", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s(lookScene());
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        s.frames(2);
        auto* look = s.player()->getComponent<ForCamRotate>();
        s.player()->transform().setRotation(Quat::euler(0, 90, 0));
        // The look sets the player's rotation from its own angles each time, so a placement must
        // store the heading here too, with its sign reversed. Otherwise the next frames turn the
        // player back to 0.
        if (c.setAngles) look->_RotatingY = -90;
        s.frames(3);
        // The added 0.001 keeps a heading just under a full turn from failing against 0: 359.9999
        // becomes 360.0009 and wraps to 0.0009.
        EXPECT_NEAR(wrapDegrees(s.player()->transform().eulerAngles().y + 0.001f), c.heading + 0.001f, 1e-2f);
    }
}

TEST(ForCamRotate1, TurnsOnlyItsOwnObjectHeadingAndPitchTogether) {
    // Sensitivity 100 means one degree per pixel, so 30 right and 10 down give 30 and 10, well
    // within the limits of 45. There is no rig in this scene; the turret takes both angles on its
    // own transform.
    Json cam = object("Turret", {{"components", {{{"type", "ForCamRotate1"}, {"_mouseSensivity", 100}, {"TiltMax", 45}, {"TiltMin", 45}}}}});
    PlayerScene s(scene({controls(), cam}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(1);
    Touch t{s};
    t.down(900, 300);
    t.move(930, 310);
    Vec3 e = s.find("Turret")->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3f);
    EXPECT_NEAR(e.y, 30, 1e-3f);
}

} // namespace
