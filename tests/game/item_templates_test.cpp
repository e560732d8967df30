// The item templates as the levels use them, with the rig and controls templates: a box
// carried and thrown into a breaking volume, rocks from a pile breaking a cracked wall, a
// box put onto a pressure spot, and the six pickups with their sounds and comments.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "game/items/ActivationByBullet.h"
#include "game/items/Inventory.h"
#include "grab_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// Reads the real template files into a map whose keys are paths relative to the content directory,
// for example "templates/items/rock_pile.json". That is the spelling instance() and withRig()
// write under "template", so a key built any other way would not match.
std::map<std::string, Json> gameTemplates() {
    std::map<std::string, Json> files;
    auto add = [&](const std::filesystem::path& file) {
        std::ifstream in(file);
        // generic_string() gives forward slashes on Windows too, where a native path would not
        // equal the names used in the scenes.
        files[std::filesystem::relative(file, defaultContentDir()).generic_string()] = Json::parse(in);
    };
    // The walk is recursive because the comment templates lie one folder deeper, in
    // items/comments.
    for (auto& e : std::filesystem::recursive_directory_iterator(defaultContentDir() / "templates/items"))
        if (e.path().extension() == ".json") add(e.path());
    // Files outside the items folder are named one by one. A template from another folder that a
    // test starts to use has to be added here.
    for (const char* f : {"templates/player/fps_controller.json", "templates/ui/touch_controls.json",
                          "templates/ui/button.json", "templates/ui/label.json", "templates/water/splash.json",
                          "anim/player_caught.json"})
        add(defaultContentDir() / f);
    return files;
}

// An object that takes everything from an item template but its name and place. Components are
// written when there are some; with none the key is left out, not set to an empty array.
Json instance(const std::string& name, const std::string& file, Vec3 at, Json components = Json::array()) {
    Json o = {{"name", name}, {"template", "templates/items/" + file}, {"position", {at.x, at.y, at.z}}};
    if (!components.empty()) o["components"] = components;
    return o;
}

// The rig and the controls from their templates; the scene's other objects after them.
struct Level : GrabScene {
    // The scene and the template map go to GrabScene, with a callback that loads the sound
    // recipes. Five frames then run, so a test can check what the view ray rests on in its first
    // lines.
    explicit Level(Json objects)
        : GrabScene(withRig(std::move(objects)), gameTemplates(), [](Harness& h) {
              h.world().services().audio->clips().loadRecipeFile((defaultContentDir() / "audio/world.json").string());
          }) {
        frames(5);
    }
    // Static because its result is an argument of the base constructor, which runs before Level
    // exists.
    static Json withRig(Json objects) {
        Json all = {floorBox(),
                    object("FPSController", {{"template", "templates/player/fps_controller.json"}, {"position", {0, 1, 0}}}),
                    object("PlayerUI", {{"template", "templates/ui/touch_controls.json"}})};
        for (auto& o : objects) all.push_back(o);
        return all;
    }
    GameObject* ui(const char* name) { return find(std::string("PlayerUI/InteractiveControls/") + name); }
    // Hands an empty event straight to the button's trigger, so no pointer position or hit test is
    // involved, and no pointer-up follows.
    void pointerDown(const char* name) { ui(name)->getComponent<EventTrigger>()->onPointerDown({}); }
    // Positive degrees look down. The look's stored angle and the camera's rotation get the same
    // value so that they agree when the frames run.
    void pitch(float degrees) {
        player()->getComponent<ForCamRotate>()->_RotatingX = degrees;
        find("FPSController/FirstPersonCharacter")->transform().setLocalRotation(Quat::euler(degrees, 0, 0));
        frames(2);
    }
    // A null object counts as not playing, so a missing child fails the expectation and does not
    // crash the test. An object under an inactive parent counts as silent too.
    static bool playing(GameObject* o, const char* clip) {
        auto* s = o ? o->getComponent<AudioSource>() : nullptr;
        return s && o->activeInHierarchy() && s->clip() == clip && s->isPlaying();
    }
};

// A box on a shelf at eye height, 1.75 m ahead.
Json shelfWithBox() {
    // The shelf is 1.35 high about a centre at 0.675, so it stands on the floor with its top at
    // 1.35, below the box's centre at 1.61.
    return Json::array({box("Shelf", "Untagged", {0, 0.675f, 2}, {1, 1.35f, 1}),
                        instance("Box", "throwable_box.json", {0, 1.61f, 2})});
}

TEST(ItemTemplates, TheBoxIsCarriedByTheRigsAnchorAndBreaksWhenThrownIntoABreakingVolume) {
    Json objects = shelfWithBox();
    Json breaker = box("Breaker", "BreakThrowing", {0, 1.25f, 5}, {3, 2.5f, 1});
    // As a trigger the volume lets the box fly in and does not stop it like a wall. This relies on
    // box() putting the collider first among the components.
    breaker["components"][0]["isTrigger"] = true;
    objects.push_back(breaker);
    Level s(objects);
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    GameObject* crate = s.h.world().find("Box");
    ASSERT_TRUE(s.ray()->throwing);

    s.press("E");
    // The box's parent is GrabPoint, yet its position is compared with GrabHold, which sits under
    // the camera: the two are different objects.
    EXPECT_EQ(crate->parent(), s.find("FPSController/GrabPoint"));
    EXPECT_TRUE(Level::playing(crate->findChild("GrabSound"), "grab"));
    s.frames(2);
    Vec3 hold = s.find("FPSController/FirstPersonCharacter/GrabHold")->transform().position();
    EXPECT_LT(distance(crate->transform().position(), hold), 1e-3f);

    s.pointerDown("Throw");
    EXPECT_TRUE(Level::playing(s.find("FPSController/ThrowSound"), "throw"));
    s.frames(3);
    EXPECT_EQ(crate->tag(), "ThrowBullet");
    // 10 / 1.2 is about 8.33 along z, read three frames after the throw. At that speed the box
    // covers the way to the volume's near side, at z 4.5, well within the second that follows.
    EXPECT_NEAR(crate->getComponent<Rigidbody>()->velocity.z, 10 / 1.2f, 0.05f);
    s.seconds(1);
    // Looked up by name again, because the crate pointer must not be used once the box is
    // destroyed.
    EXPECT_EQ(s.h.world().find("Box"), nullptr);
    GameObject* debris = s.h.world().find("BoxDebris");
    ASSERT_NE(debris, nullptr);
    EXPECT_NE(debris->findChild("Plank1"), nullptr);
    EXPECT_TRUE(Level::playing(debris->findChild("BreakSound"), "box_break_1"));
    // The pieces lie about for a few seconds, then go, sound and all.
    ObjectRef pieces = debris;
    // The break came within the second before this, so the two waits hold the debris to a life of
    // more than 3.5 s and less than about 7.1 s. The ObjectRef turns false when the object goes.
    s.seconds(3.5);
    EXPECT_TRUE(pieces);
    s.seconds(2.6);
    EXPECT_FALSE(pieces);
}

TEST(ItemTemplates, RocksFromThePileBreakTheCrackedWallInThreeHits) {
    Level s({instance("RockPile", "rock_pile.json", {0, 0, 1.2f}), instance("CrackedWall", "cracked_wall.json", {0, 0, 4})});
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    // Joins the names of all walls that are on, so one comparison proves that the right wall shows
    // and the others are hidden. Two at once would read "Wall0Wall1".
    auto shown = [&] {
        std::string on;
        for (const char* w : {"Wall0", "Wall1", "Wall2", "Wall3"})
            if (s.find(std::string("CrackedWall/") + w)->activeSelf()) on += w;
        return on;
    };
    EXPECT_EQ(shown(), "Wall0");
    // Each round takes a rock from the same pile and expects exactly one step of damage, so a miss
    // or a double count fails in the round where it happens.
    for (const char* after : {"Wall1", "Wall2", "Wall3"}) {
        SCOPED_TRACE(after);
        s.pitch(45); // down at the pile
        ASSERT_TRUE(s.ray()->actionObject);
        s.press("E");
        ASSERT_TRUE(s.ray()->Grabed);
        s.pitch(0); // at the wall
        s.pointerDown("Throw");
        s.seconds(1);
        EXPECT_EQ(shown(), after);
    }
    EXPECT_FALSE(s.find("CrackedWall")->getComponent<ActivationByBullet>()->swapObjects);
    // The rocks lie about for a while, then go.
    auto rocks = [&] {
        // Counts scene roots named exactly "Rock": the pile itself does not match, and a rock
        // parented to something else is left out.
        int n = 0;
        for (GameObject* o : s.h.world().roots()) n += o->name() == "Rock";
        return n;
    };
    EXPECT_EQ(rocks(), 3);
    s.seconds(10);
    EXPECT_EQ(rocks(), 0);
}

TEST(ItemTemplates, ABoxPutOntoThePressureSpotSetsItsMechanismOff) {
    Json objects = shelfWithBox();
    objects.push_back(mechanism());
    // The spot's target belongs to this scene, so the component naming it is given here with the
    // instance.
    objects.push_back(instance("PressureSpot", "pressure_spot.json", {0, 0, 1.1f},
                               Json::array({{{"type", "ActivatingByGrabedObj"}, {"ActivationObject", "Mechanism"}}})));
    Level s(objects);
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.press("E");
    ASSERT_TRUE(s.ray()->Grabed);
    // Half a second of merely holding the box must leave the mechanism idle; putting it down is
    // what counts.
    s.seconds(0.5);
    EXPECT_EQ(s.find("Mechanism")->getComponent<Animator>()->stateName(), "Idle");
    s.pointerDown("Put");
    s.seconds(1);
    EXPECT_NEAR(s.h.world().find("Box")->transform().position().z, 1.1f, 0.1f);
    EXPECT_EQ(s.find("Mechanism")->getComponent<Animator>()->stateName(), "Done");
}

TEST(ItemTemplates, EachPickupGivesItsItemWithItsSoundAndComment) {
    struct Case {
        const char* file;
        // The name has to match the Inventory field letter for letter, since getField() looks the
        // field up by this string.
        const char* item;    // the Inventory flag, also the pickup's object name
        const char* comment; // the comment template's object
    };
    const Case cases[] = {{"crowbar", "CrowBar", "CrowbarComment"},
                          {"hairpin", "HairPin", "HairpinComment"},
                          {"garage_key", "GarageKey", "GarageKeyComment"},
                          {"fuel_canister", "Canister", "FuelCanisterComment"},
                          {"garden_scissors", "GardenScissors", "GardenScissorsComment"},
                          {"mystery_key", "MysteryKey", "MysteryKeyComment"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        std::string file = c.file;
        Json settings = {{"type", "Collectables"},
                         {"Player", "FPSController"},
                         {"ActionButton", "PlayerUI/InteractiveControls/ActionButton"},
                         {"Comment", std::string("HUD/") + c.comment}};
        Json hud = object("HUD", {{"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                                  {"children", {{{"name", c.comment}, {"template", "templates/items/comments/" + file + ".json"}}}}});
        // Each case builds a level of its own, so an item taken in one round cannot satisfy the
        // next.
        Level s({hud, instance(c.item, file + ".json", {0, 1.3f, 1.2f}, Json::array({settings}))});
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        ASSERT_TRUE(s.ui("ActionButton")->activeSelf()) << "the view trigger reaches the pickup";

        s.ui("ActionButton")->getComponent<Button>()->click();
        s.frames(1);
        EXPECT_EQ(s.h.world().find(c.item), nullptr);
        EXPECT_EQ(getField(*s.player()->getComponent<Inventory>(), c.item), Json(1));
        EXPECT_TRUE(s.find(std::string("HUD/") + c.comment)->activeSelf());
        // The sound is found as an object of its own because the pickup is already gone. The
        // ObjectRef can still be tested after the sound removes itself.
        ObjectRef sound = s.h.world().find("PickUpSound");
        EXPECT_TRUE(Level::playing(sound.get(), "pickup"));
        s.seconds(2.1);
        EXPECT_FALSE(sound) << "a one-shot removes itself";
    }
}

} // namespace
