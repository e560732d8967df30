/*
 * A set of small, parameterless steps for the dungeon cutscene, registered by name so that they
 * can be called from outside the class. Each acts on the objects its fields refer to and does
 * nothing where a reference or component is absent. Most are independent switches; SwapPlayers is
 * the one with an inner order, handing over from the cutscene's figure to the real player and then
 * bringing the controls back.
 */
#include "game/antagonist/CutsceneDungeon.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/objects.h"
#include "game/common/tags.h"
#include "game/flow/LevelPortal.h"
#include "game/flow/SaveWorldCondition.h"
#include "game/player/DoublePlace.h"

namespace vorgo {

namespace {

constexpr float kRigAboveFigure = 1.05f; // the figure stands on the floor, the rig's root is its middle

// Null when either the manager or its component is absent; the two save steps then do nothing.
SaveWorldCondition* worldCondition(const World& w) {
    GameObject* m = w.findWithTag(tags::GameManager);
    return m ? m->getComponent<SaveWorldCondition>() : nullptr;
}

} // namespace

// The lookup by tag replaces whatever the registered UI field held before.
void CutsceneDungeon::onStart() { UI = world().findWithTag(tags::Controls); }

void CutsceneDungeon::fire(const char* trigger) {
    if (Animator* a = gameObject().getComponent<Animator>()) a->SetTrigger(trigger);
}

// An index past the end is ignored, so with a single track Music2On has no effect.
void CutsceneDungeon::music(size_t index, bool on) {
    if (index < Music.size()) setShown(Music[index], on);
}

void CutsceneDungeon::DialogueStart() { setShown(DialogueCanvas, true); }
void CutsceneDungeon::DialogueEnd() { setShown(DialogueCanvas, false); }
void CutsceneDungeon::Attack() { fire("Attack"); }
void CutsceneDungeon::NotAttack() { fire("NotAttack"); }

void CutsceneDungeon::PlayerBreakWall() {
    // Names a state to play directly, unlike Attack and NotAttack, which set triggers and leave
    // the change to the controller.
    if (Animator* a = gameObject().getComponent<Animator>()) a->Play("PlayerBreakWall");
}

void CutsceneDungeon::BreakWall() {
    GameObject* w = WallBroke.get();
    if (Animator* a = w ? w->getComponent<Animator>() : nullptr) a->SetTrigger("Do");
}

void CutsceneDungeon::SwapBreakWall() {
    // Both halves belong together: with one of them left out there would be two walls or none.
    setShown(Wall, false);
    setShown(WallBroke, true);
}

void CutsceneDungeon::WallBreakSpeedUp() {
    GameObject* w = WallBroke.get();
    // The speed is not put back here, so it also holds for what this animator plays later.
    if (Animator* a = w ? w->getComponent<Animator>() : nullptr) a->speed = 5;
}

void CutsceneDungeon::LockDoor() {
    GameObject* d = Door.get();
    if (LevelPortal* p = d ? d->getComponent<LevelPortal>() : nullptr) p->Locked = true;
}

void CutsceneDungeon::SwapPlayers() {
    // Looked up at the moment of the swap and not in onStart, so a figure that appears during the
    // cutscene is found too.
    GameObject* figure = world().findWithTag("PlayerScene");
    PlayerScene = figure;
    PlayerSceneCam = figure ? figure->findChild("PlayerCameraScene") : nullptr;
    // Without the figure there is nothing to hand over from.
    if (GameObject* player = Player.get(); player && figure) {
        takeDoublesPlace(player, figure, PlayerCam.get(), PlayerSceneCam.get());
        // Follows takeDoublesPlace so that this height is the one that stays: a figure standing at
        // y = 2 puts the rig's root at 3.05.
        player->transform().setPosition(figure->transform().position() + Vec3{0, kRigAboveFigure, 0});
        // Switched on once it is in place, so the player does not become active at his old
        // position; the figure's camera goes off after that.
        player->setActive(true);
        setShown(PlayerSceneCam, false);
    }
    // Outside the condition: the controls come back even if there was no figure or player to swap.
    UIOn();
}

void CutsceneDungeon::UIOn() { setShown(UI, true); }
void CutsceneDungeon::UIOff() { setShown(UI, false); }

void CutsceneDungeon::DungeonStartSave() {
    if (SaveWorldCondition* w = worldCondition(world())) w->DungeonStartSave();
}

void CutsceneDungeon::DungeonEndSave() {
    if (SaveWorldCondition* w = worldCondition(world())) w->DungeonEndSave();
}

void CutsceneDungeon::MusicOn() { music(0, true); }
void CutsceneDungeon::MusicOff() { music(0, false); }
void CutsceneDungeon::Music1On() { music(1, true); }
void CutsceneDungeon::Music1Off() { music(1, false); }
void CutsceneDungeon::Music2On() { music(2, true); }
void CutsceneDungeon::Music2Off() { music(2, false); }

namespace {
// The strings are the names callers use for these steps, so they must stay the same when a method
// is renamed.
const Registration reg = registerComponent<CutsceneDungeon>("CutsceneDungeon", [](auto& t) {
    t.field("Wall", &CutsceneDungeon::Wall);
    t.field("WallBroke", &CutsceneDungeon::WallBroke);
    t.field("Player", &CutsceneDungeon::Player);
    t.field("PlayerCam", &CutsceneDungeon::PlayerCam);
    t.field("DialogueCanvas", &CutsceneDungeon::DialogueCanvas);
    t.field("Door", &CutsceneDungeon::Door);
    t.field("Music", &CutsceneDungeon::Music);
    t.field("UI", &CutsceneDungeon::UI);
    t.field("PlayerScene", &CutsceneDungeon::PlayerScene);
    t.field("PlayerSceneCam", &CutsceneDungeon::PlayerSceneCam);
    t.op("DialogueStart", &CutsceneDungeon::DialogueStart);
    t.op("DialogueEnd", &CutsceneDungeon::DialogueEnd);
    t.op("Attack", &CutsceneDungeon::Attack);
    t.op("NotAttack", &CutsceneDungeon::NotAttack);
    t.op("PlayerBreakWall", &CutsceneDungeon::PlayerBreakWall);
    t.op("BreakWall", &CutsceneDungeon::BreakWall);
    t.op("SwapBreakWall", &CutsceneDungeon::SwapBreakWall);
    t.op("WallBreakSpeedUp", &CutsceneDungeon::WallBreakSpeedUp);
    t.op("LockDoor", &CutsceneDungeon::LockDoor);
    t.op("SwapPlayers", &CutsceneDungeon::SwapPlayers);
    t.op("UIOn", &CutsceneDungeon::UIOn);
    t.op("UIOff", &CutsceneDungeon::UIOff);
    t.op("DungeonStartSave", &CutsceneDungeon::DungeonStartSave);
    t.op("DungeonEndSave", &CutsceneDungeon::DungeonEndSave);
    t.op("MusicOn", &CutsceneDungeon::MusicOn);
    t.op("MusicOff", &CutsceneDungeon::MusicOff);
    t.op("Music1On", &CutsceneDungeon::Music1On);
    t.op("Music1Off", &CutsceneDungeon::Music1Off);
    t.op("Music2On", &CutsceneDungeon::Music2On);
    t.op("Music2Off", &CutsceneDungeon::Music2Off);
});
} // namespace

} // namespace vorgo
