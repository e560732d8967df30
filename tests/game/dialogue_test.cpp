// A conversation's pages and cues, and the dungeon answers kept in the stored settings.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/items/DialogueSystem.h"
#include "game/items/PlayerChoises.h"
#include "tests/game/story_scene.h"

namespace vorgo::testing {
namespace {

// Each cue leads to a state of its own name.
Json cueController() {
    // The states have no clips and no exits, so a controller stays where its last cue put it. The
    // cue table below relies on that.
    Json params = Json::object(), any = Json::array(), states = {{{"name", "Idle"}}};
    for (const char* t : {"Talk", "Talk1", "Talk2", "Do", "End", "Ok", "No"}) {
        params[t] = "trigger";
        any.push_back({{"to", t}, {"when", {{{"trigger", t}}}}});
        states.push_back({{"name", t}});
    }
    return {{"parameters", params}, {"states", states}, {"anyState", any}};
}

struct Talk : Story {
    // Without a character the setting is left out, but the Vorgo object stays in the scene, so a
    // test can still check that nothing reached his animator.
    explicit Talk(bool character = true)
        : Story({{"Dungeon", storyScene({obj("Dialogue", {{"components", {with("DialogueSystem", settings(character)),
                                                                           with("PlayerChoises")}}}),
                                         obj("Page0"), obj("Page1", {{"active", false}}),
                                         obj("Vorgo", {{"components", {with("Animator", {{"controller", cueController()}})}}}),
                                         obj("Scene", {{"components", {with("Animator", {{"controller", cueController()}})}}})})}}) {
        mustLoad(0);
        frames(1);
    }
    static Json settings(bool character) {
        Json s = {{"Text", {"Page0", "Page1"}}, {"CutScene", "Scene"}};
        if (character) s["Character"] = "Vorgo";
        return s;
    }
    DialogueSystem& dialogue() { return *at("Dialogue")->getComponent<DialogueSystem>(); }
    PlayerChoises& choices() { return *at("Dialogue")->getComponent<PlayerChoises>(); }
    std::string state(const char* path) {
        // A cue only sets a trigger, so a frame must pass before the state's name is read. Each
        // call therefore also moves the whole scene on by one frame.
        frames(1);
        return at(path)->getComponent<Animator>()->stateName();
    }
};

TEST(DialogueSystem, NextTurnsThePageAndDesableHidesTheFirst) {
    Talk t;
    t.dialogue().Next();
    EXPECT_FALSE(t.shown("Page0"));
    EXPECT_TRUE(t.shown("Page1"));
    // Page0 is switched on again by hand while the conversation is at Page1. Desable must hide the
    // first page and leave the current one alone.
    t.at("Page0")->setActive(true);
    t.dialogue().Desable();
    EXPECT_FALSE(t.shown("Page0"));
    EXPECT_TRUE(t.shown("Page1"));
}

TEST(DialogueSystem, EachCueFiresOnTheControllersItNames) {
    Talk t;
    struct Cue {
        void (DialogueSystem::*op)();
        const char* character;  // the speaker's state afterwards
        const char* scene;      // the cutscene's
    };
    // The rows depend on their order, since a controller that a cue doesn't touch keeps the state
    // of the row before. AnimatorDo moves the speaker to Do while the scene stays in Talk2, and
    // from Animator1Do on the speaker stays in End and only the scene changes.
    const Cue cues[] = {{&DialogueSystem::Talk, "Talk", "Talk"},       {&DialogueSystem::Talk1, "Talk1", "Talk1"},
                        {&DialogueSystem::Talk2, "Talk2", "Talk2"},    {&DialogueSystem::AnimatorDo, "Do", "Talk2"},
                        {&DialogueSystem::AnimatorEnd, "End", "Talk2"}, {&DialogueSystem::Animator1Do, "End", "Do"},
                        {&DialogueSystem::Animator1End, "End", "End"},  {&DialogueSystem::Animator1Ok, "End", "Ok"},
                        {&DialogueSystem::Animator1No, "End", "No"}};
    for (const Cue& c : cues) {
        (t.dialogue().*c.op)();
        EXPECT_EQ(t.state("Vorgo"), c.character);
        EXPECT_EQ(t.state("Scene"), c.scene);
    }
}

TEST(DialogueSystem, WithoutACharacterTheTalkCuesStillReachTheCutscene) {
    Talk t(false);
    // Talk1 normally goes to both controllers and must still reach the scene's. AnimatorDo goes to
    // the speaker alone, so here it does nothing and the scene stays in Talk1.
    t.dialogue().Talk1();
    t.dialogue().AnimatorDo();
    EXPECT_EQ(t.state("Scene"), "Talk1");
    EXPECT_EQ(t.state("Vorgo"), "Idle");
}

TEST(PlayerChoises, EachAnswerIsStoredAndFlushedAtOnce) {
    Talk t;
    t.recordStore();
    struct Answer {
        void (PlayerChoises::*op)();
        const char* key;
        int value;
    };
    // The answers to one question share a key, so the later one replaces the earlier:
    // AttackVorgoDungeon goes from -2 to 1. Each value is therefore checked before the next answer
    // is given.
    for (Answer a : {Answer{&PlayerChoises::AttackVorgoDungeonYes, "AttackVorgoDungeon", -2},
                     Answer{&PlayerChoises::AttackVorgoDungeonNo, "AttackVorgoDungeon", 1},
                     Answer{&PlayerChoises::DungeonAnswInterestingYes, "DungeonAnswInteresting", 1},
                     Answer{&PlayerChoises::DungeonAnswInterestingNo, "DungeonAnswInteresting", -1}}) {
        (t.choices().*a.op)();
        EXPECT_EQ(t.store().getInt(a.key), a.value) << a.key;
    }
    // Each key appears twice, once for each answer in the order of the calls, so a write that was
    // left out or put off would show.
    EXPECT_EQ(t.writes, flushedEach({"AttackVorgoDungeon", "AttackVorgoDungeon", "DungeonAnswInteresting",
                                     "DungeonAnswInteresting"}));
}

} // namespace
} // namespace vorgo::testing
