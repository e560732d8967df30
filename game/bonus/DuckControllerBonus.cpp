/*
 * Spawns the arena's little ducks and keeps the kill count and its record. FirstSpawn sends out
 * two ducks 0.25 s apart and then sets CanSpawn; from then on onFrame counts Timer down and calls
 * spawnAttempt when it runs out. Kills arrive through KillDuckCount, and RecordInit saves and
 * shows the result. The order, hint and music methods are single steps that callers reach by their
 * registered names.
 */
#include "game/bonus/DuckControllerBonus.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/bonus/DuckOrder.h"
#include "game/bonus/LittleDuckBonus.h"
#include "game/bonus/labels.h"
#include "game/common/keys.h"
#include "game/common/objects.h"
#include "game/common/tags.h"
#include "game/items/Hints.h"

namespace vorgo {

void DuckControllerBonus::onStart() {
    World& w = world();
    Timer = w.random().range(MinTime, MaxTime);
    if (Store* s = w.services().store; s && s->hasKey(keys::KilledDuckRecord))
        KilledDuckRecord = s->getInt(keys::KilledDuckRecord);
    // Stays off until MusicOn is called.
    setShown(Music, false);
    if (Spawns.empty())
        w.log().diag(gameObject().path() + ": DuckControllerBonus.Spawns is empty: the arena needs a spawn point");
}

void DuckControllerBonus::onFrame() {
    if (CanSpawn) {
        Timer -= world().time().deltaTime;
        if (Timer <= 0) {
            // A new wait is drawn even if the attempt below spawns nothing, so a full arena is
            // tried again after a whole interval and not on the next frame.
            Timer = world().random().range(MinTime, MaxTime);
            spawnAttempt();
        }
    }
    bonus::show(DuckCounter.get(), std::to_string(KilledDucks));
    bonus::show(RecordCounter.get(), std::to_string(KilledDuckRecord));
}

// Muscle ducks do not hold spawning back; they hold the little ducks' turning.
void DuckControllerBonus::spawnAttempt() {
    World& w = world();
    CurrentMuscleDuckNumber = int(w.findAllWithTag(tags::MuscleDuckBonus).size());
    CurrentLittleDuckNumber = int(w.findAllWithTag(tags::LittleDuckBonus).size());
    // The limit is checked against the objects tagged at this moment: with a maximum of 5, a count
    // of 4 lets one more in and a count of 5 none.
    if (CurrentLittleDuckNumber >= MaxLittleDuckNumber || Spawns.empty()) return;
    // Counts on range leaving out its upper end: three points must give 0, 1 or 2.
    spawnLittleDuck(Spawns[size_t(w.random().range(0, int(Spawns.size())))]);
}

// Returns null when the point is gone or no template is set, so callers test the result before
// using it.
GameObject* DuckControllerBonus::spawnLittleDuck(const ObjectRef& at) {
    GameObject* point = at.get();
    if (!point || !LittleDuck) return nullptr;
    return world().spawn(*LittleDuck, point->transform().position(), point->transform().rotation());
}

void DuckControllerBonus::FirstSpawn() {
    // Without spawn points SecondDuck is not started either, so CanSpawn is not set here and the
    // timed spawning does not begin.
    if (Spawns.empty()) return;
    if (GameObject* duck = spawnLittleDuck(Spawns.front()))
        if (auto* little = duck->getComponent<LittleDuckBonus>()) little->FirstTurns();
    startRoutine(SecondDuck());
}

Routine DuckControllerBonus::SecondDuck() {
    co_await wait(0.25);
    // Uses the same point as the first duck; FirstSpawn has already turned away an empty list.
    if (GameObject* duck = spawnLittleDuck(Spawns.front()))
        if (auto* little = duck->getComponent<LittleDuckBonus>()) little->FirstTurnsSecond();
    // Set last, so that no timed duck comes between the first two.
    CanSpawn = true;
}

void DuckControllerBonus::SaveRecord() {
    // A tie is no record: 9 kills against a record of 9 write nothing, 10 store 10.
    if (KilledDucks <= KilledDuckRecord) return;
    KilledDuckRecord = KilledDucks;
    if (Store* s = world().services().store) {
        s->setInt(keys::KilledDuckRecord, KilledDuckRecord);
        s->flush();
    }
}

void DuckControllerBonus::RecordInit() {
    // Comes before the labels so that a new best shows in both: 12 kills over a record of 9 show
    // 12 twice.
    SaveRecord();
    bonus::show(KilledDucksTx.get(), std::to_string(KilledDucks));
    bonus::show(KilledDuckRecordTx.get(), std::to_string(KilledDuckRecord));
}

// BonusMuscleDuck::Die calls this, and its dead_ flag keeps one duck from being counted there
// twice.
void DuckControllerBonus::KillDuckCount() {
    KilledDucks += 1;
    // With EveryNKilledDucks at 5, kills 5, 10 and 15 each raise the maximum by one. Zero turns
    // the raise off, and testing for it first avoids a division by zero.
    if (KilledDucks > 0 && EveryNKilledDucks != 0 && KilledDucks % EveryNKilledDucks == 0) MaxMuscleDuckNumber += 1;
}

void DuckControllerBonus::MaxMuscleDuckPlus() {
    // With a clamp of 4, a maximum of 3 goes to 4 on the first call and stays there on the next.
    if (MaxMuscleDuckNumber < MaxMuscleDuckClamp) MaxMuscleDuckNumber += 1;
}

void DuckControllerBonus::VorgoOrderAnim() {
    if (GameObject* v = VorgoOnCouch.get())
        if (Animator* a = v->getComponent<Animator>()) a->SetTrigger("Order");
}

void DuckControllerBonus::DuckOrder() {
    // The vorgo:: prefix is needed: inside this class the plain name DuckOrder means the method,
    // not the component.
    if (GameObject* v = VorgoOnCouch.get())
        if (auto* order = v->getComponent<vorgo::DuckOrder>()) order->DucksOrder();
}

void DuckControllerBonus::HintOn() {
    GameObject* hint = Hint.get();
    if (!hint) return;
    // Comes before StartHint, so the hint starts on an object that is already switched on.
    hint->setActive(true);
    if (auto* h = hint->getComponent<Hints>()) h->StartHint();
}

void DuckControllerBonus::MusicOn() {
    setShown(Music, true);
}

namespace {
const Registration reg = registerComponent<DuckControllerBonus>("DuckControllerBonus", [](auto& t) {
    using C = DuckControllerBonus;
    t.field("MinTime", &C::MinTime);
    t.field("MaxTime", &C::MaxTime);
    t.field("MaxLittleDuckNumber", &C::MaxLittleDuckNumber);
    t.field("MaxMuscleDuckNumber", &C::MaxMuscleDuckNumber);
    t.field("MaxMuscleDuckClamp", &C::MaxMuscleDuckClamp);
    t.field("EveryNKilledDucks", &C::EveryNKilledDucks);
    t.field("Spawns", &C::Spawns);
    t.field("LittleDuck", &C::LittleDuck);
    t.field("VorgoOnCouch", &C::VorgoOnCouch);
    t.field("DuckCounter", &C::DuckCounter);
    t.field("RecordCounter", &C::RecordCounter);
    t.field("KilledDucksTx", &C::KilledDucksTx);
    t.field("KilledDuckRecordTx", &C::KilledDuckRecordTx);
    t.field("Hint", &C::Hint);
    t.field("Music", &C::Music);
    t.field("Timer", &C::Timer);
    t.field("CurrentLittleDuckNumber", &C::CurrentLittleDuckNumber);
    t.field("CurrentMuscleDuckNumber", &C::CurrentMuscleDuckNumber);
    t.field("CanSpawn", &C::CanSpawn);
    t.field("KilledDucks", &C::KilledDucks);
    t.field("KilledDuckRecord", &C::KilledDuckRecord);
    t.op("FirstSpawn", &C::FirstSpawn);
    t.op("SaveRecord", &C::SaveRecord);
    t.op("RecordInit", &C::RecordInit);
    t.op("KillDuckCount", &C::KillDuckCount);
    t.op("MaxMuscleDuckPlus", &C::MaxMuscleDuckPlus);
    t.op("VorgoOrderAnim", &C::VorgoOrderAnim);
    t.op("DuckOrder", &C::DuckOrder);
    t.op("HintOn", &C::HintOn);
    t.op("MusicOn", &C::MusicOn);
});
} // namespace

} // namespace vorgo
