// The small switches that scenes hang on their objects: timed switch-offs and removals,
// starters, message and black-screen closers, the fog changer.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "game/world/ObjOff.h"
#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// Each test here builds a one-scene game from JSON, steps it through a harness and checks which
// objects are active, gone or recoloured. The scene goes from holder to level, and Switches then
// owns the loaded harness and finds objects by path. Waits are measured on the world's own clock,
// from a reading taken one frame after the component's object is on, so that the component has
// started before counting begins.
Json holder(const std::string& name, Json components, bool active = true) {
    return object(name, {{"active", active}, {"components", components}});
}

// A null `settings` leaves the scene's settings as scene() made them. The scene is the only one in
// the list, hence index 0.
std::unique_ptr<Harness> level(Json objects, Json settings = nullptr) {
    Json s = scene(std::move(objects));
    if (!settings.is_null()) s["settings"] = settings;
    auto h = std::make_unique<Harness>(std::vector<std::pair<std::string, Json>>{{"S", s}});
    h->mustLoad(0);
    return h;
}

struct Switches {
    explicit Switches(std::unique_ptr<Harness> harness) : h(std::move(harness)) {}
    // Looks the path up afresh on each call, so an object that has been removed comes back as null
    // instead of a stale pointer.
    GameObject* at(const char* path) { return h->world().findPath(path); }
    double now() { return h->world().time().time; }
    // Resuming sets the scale to 1, not to what it was before, so a case that pauses must run at
    // full speed.
    void pause(bool on) { h->world().time().timeScale = on ? 0.0f : 1.0f; }
    std::unique_ptr<Harness> h;
};

TEST(ObjOff, SwitchesItsObjectOffExactlyItsTimeOfGameTimeAfterStartingWhateverTheSpeed) {
    struct Case {
        const char* name;
        float timeScale;
        int pausedFrames; // a pause of this many frames half a second in
    };
    // At a scale of 0.25 the 2 s wait takes 8 s of unscaled time.
    const Case cases[] = {{"full speed", 1, 0}, {"slow motion", 0.25f, 0}, {"paused a while", 1, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Equal TimerMin and TimerMax leave 2 s as the only possible wait.
        Switches s(level({object("Lamp"), holder("Timer", {with("ObjOff", {{"Obj", "Lamp"}, {"TimerMin", 2}, {"TimerMax", 2}})})}));
        s.h->world().time().timeScale = c.timeScale;
        s.h->frames(1);
        const double started = s.now();
        s.h->seconds(0.5);
        if (c.pausedFrames) {
            s.pause(true);
            s.h->frames(c.pausedFrames);
            EXPECT_TRUE(s.at("Lamp")->activeSelf()) << "a paused game holds the wait";
            s.pause(false);
        }
        while (s.at("Lamp")->activeSelf() && s.now() - started < 10) s.h->frames(1);
        // The loop above gives up after 10 s of game time, so a lamp that stays on fails here
        // instead of hanging the test.
        EXPECT_FALSE(s.at("Lamp")->activeSelf());
        EXPECT_NEAR(s.now() - started, 2.0, 1e-4);
    }
}

TEST(ObjOff, ItsWaitEndsWithItsOwnObjectAndDoesNotStartAgain) {
    Switches s(level({object("Lamp"), holder("Timer", {with("ObjOff", {{"Obj", "Lamp"}, {"TimerMin", 1}, {"TimerMax", 1}})})}));
    s.h->seconds(0.5);
    // Halfway through the 1 s wait.
    s.at("Timer")->setActive(false);
    s.h->seconds(0.1);
    s.at("Timer")->setActive(true);
    // Three seconds outlast both the 0.5 s that was left and a whole new wait, so a lamp still on
    // rules out a resumed and a restarted timer.
    s.h->seconds(3);
    EXPECT_TRUE(s.at("Lamp")->activeSelf());
    // The lost wait does not disable the component: a direct call still reaches the lamp.
    s.at("Timer")->getComponent<ObjOff>()->objOff();
    EXPECT_FALSE(s.at("Lamp")->activeSelf());
}

TEST(SelfRemoval, HappensAfterItsTimeEvenIfTheObjectWasSwitchedOffAndHoldsWhilePaused) {
    struct Case {
        Json component;
        double lifetime;
    };
    const Case cases[] = {{with("ObjDestroyer"), 1.0},  // its default
                          {with("ObjDestroyer", {{"TimeToDestroy", 2.5}}), 2.5},
                          {with("ObjectOffer", {{"Timer", 1.5}}), 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component.dump());
        Switches s(level({holder("Effect", {c.component}, false)}));
        s.h->seconds(1);
        ASSERT_NE(s.at("Effect"), nullptr) << "nothing starts on an object that never came on";
        s.at("Effect")->setActive(true);
        // One frame switched on is enough to start the countdown; unlike ObjOff's wait, it then
        // goes on with the object off.
        s.h->frames(1);
        const double started = s.now();
        s.at("Effect")->setActive(false);
        s.pause(true);
        // Longer than the longest lifetime, 2.5 s, so a countdown that ignored the pause would
        // have removed the object before the next check.
        s.h->seconds(5);
        s.pause(false);
        // Stops just short of the end: for a lifetime of 2.5 it runs 2.4 s, and the object must
        // still be there.
        s.h->seconds(c.lifetime - 0.1);
        EXPECT_NE(s.at("Effect"), nullptr);
        while (s.at("Effect") && s.now() - started < 10) s.h->frames(1);
        EXPECT_EQ(s.at("Effect"), nullptr);
        EXPECT_NEAR(s.now() - started, c.lifetime, 1e-4);
    }
}

TEST(ObjStarter, ShowsItsObjectWhenItsOwnFirstComesOnAndNotAgain) {
    Switches s(level({object("Door", {{"active", false}}), holder("Starter", {with("ObjStarter", {{"Obj", "Door"}})}, false)}));
    s.h->frames(2);
    EXPECT_FALSE(s.at("Door")->activeSelf());
    s.at("Starter")->setActive(true);
    s.h->frames(1);
    EXPECT_TRUE(s.at("Door")->activeSelf());
    // The door is hidden by hand before the starter is cycled, so a second showing would be
    // visible.
    s.at("Door")->setActive(false);
    s.at("Starter")->setActive(false);
    s.h->frames(1);
    s.at("Starter")->setActive(true);
    s.h->frames(1);
    EXPECT_FALSE(s.at("Door")->activeSelf());
}

// Scene buttons call the operations by their registered names.
TEST(SceneSwitches, ButtonsReachTheirOperations) {
    // Makes a button whose onClick list has one entry: the name of the target object and a
    // "Component.method" string.
    auto button = [](const char* name, const char* target, const char* call) {
        return object(name, {{"components",
                              {with("RectTransform"), with("Image"),
                               with("Button", {{"onClick", {{{"target", target}, {"call", call}}}}})}}});
    };
    Json ui = object("UI", {{"components", {with("RectTransform"), with("Canvas")}},
                            {"children",
                             {button("Close", "Switches", "MessageOff.messageOff"),
                              button("Fade", "BlackScreen", "BlackScreenOffer.Off"),
                              button("LampOff", "Switches", "ObjOff.objOff"),
                              button("Swap", "Switches", "TriggerAction.ActivateObj1")}}});
    // The 100 s timer keeps ObjOff from switching the lamp off by itself, so only the button can
    // do it.
    Json switches = holder("Switches", {with("MessageOff", {{"Message", "Message"}}),
                                        with("ObjOff", {{"Obj", "Lamp"}, {"TimerMin", 100}, {"TimerMax", 100}}),
                                        with("TriggerAction", {{"Obj1", "Open"}, {"Obj2", "Closed"}})});
    Switches s(level({ui, switches, object("Message"), object("Lamp"), holder("BlackScreen", {with("BlackScreenOffer")}),
                      object("Open", {{"active", false}}), object("Closed")}));
    s.h->frames(1);
    struct Case {
        const char* button;
        const char* off;
    };
    // BlackScreenOffer.Off is given no object to act on: it switches off the one it sits on.
    for (const Case& c : {Case{"UI/Close", "Message"}, Case{"UI/Fade", "BlackScreen"}, Case{"UI/LampOff", "Lamp"},
                          Case{"UI/Swap", "Closed"}}) {
        SCOPED_TRACE(c.button);
        s.at(c.button)->getComponent<Button>()->click();
        EXPECT_FALSE(s.at(c.off)->activeSelf());
    }
    // A second press of Swap changes nothing: the action sets a state and does not toggle it.
    s.at("UI/Swap")->getComponent<Button>()->click();
    EXPECT_TRUE(s.at("Open")->activeSelf());
    EXPECT_FALSE(s.at("Closed")->activeSelf());
}

// Compares with a tolerance because bytes divided by 255 need not give exactly the float written
// in the table.
void expectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-6f);
    EXPECT_NEAR(got.g, want.g, 1e-6f);
    EXPECT_NEAR(got.b, want.b, 1e-6f);
    EXPECT_NEAR(got.a, want.a, 1e-6f);
}

TEST(FogChanger, SetsLinearFogAndAmbientFromBytesAndKeepsTheScenesDistances) {
    struct Case {
        int fog[4], ambient[4];
        Color fogColor, ambientColor;
    };
    // The second fog colour differs in each channel, so swapped channels would show: 51 / 255 =
    // 0.2 and 102 / 255 = 0.4. Its ambient alpha of 0 must come through as 0.
    const Case cases[] = {{{255, 255, 255, 255}, {255, 255, 255, 255}, {1, 1, 1, 1}, {1, 1, 1, 1}},
                          {{0, 51, 102, 255}, {255, 0, 0, 0}, {0, 0.2f, 0.4f, 1}, {1, 0, 0, 0}}};
    // Fog starts off and exponential, so the enabled linear fog checked below has to come from the
    // component, while 5 and 40 must survive it.
    Json settings = {{"ambient", {0.1, 0.1, 0.1}},
                     {"fog", {{"on", false}, {"mode", "Exponential"}, {"start", 5}, {"end", 40}}}};
    for (const Case& c : cases) {
        Json fc = with("FogChanger", {{"R", c.fog[0]}, {"G", c.fog[1]}, {"B", c.fog[2]}, {"A", c.fog[3]},
                                      {"R_am", c.ambient[0]}, {"G_am", c.ambient[1]}, {"B_am", c.ambient[2]},
                                      {"A_am", c.ambient[3]}});
        SCOPED_TRACE(fc.dump());
        Switches s(level({holder("Weather", {fc})}, settings));
        s.h->frames(1);
        const RenderSettings& r = s.h->rt->renderSettings();
        EXPECT_TRUE(r.fog);
        EXPECT_EQ(r.fogMode, FogMode::Linear);
        expectColor(r.fogColor, c.fogColor);
        expectColor(r.ambientLight, c.ambientColor);
        EXPECT_FLOAT_EQ(r.fogStartDistance, 5);
        EXPECT_FLOAT_EQ(r.fogEndDistance, 40);
    }
}

} // namespace
