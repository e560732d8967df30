/*
 * Holds the arena back until a collider tagged Player enters the trigger. onStart switches off the
 * spawner, both tracks, VorgoPlayCam and the listed animators and loads the track index.
 * onTriggerEnter then turns on the spawner, one track and the animators, stores the index of the
 * other track and switches its own object off, which keeps a second entry from starting it all
 * again.
 */
#include "game/bonus/BonusLevelStarter.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/common/keys.h"
#include "game/common/tags.h"

namespace vorgo {

namespace {

void setActive(const ObjectRef& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

} // namespace

void BonusLevelStarter::onStart() {
    setActive(EnemySpawner, false);
    setActive(Music, false);
    setActive(Music1, false);
    // A stored index replaces the field's value; with no store or no key yet, the field keeps what
    // it had.
    if (Store* s = world().services().store; s && s->hasKey(keys::musicIndex)) musicIndex = s->getInt(keys::musicIndex);
    animate(false);
    setActive(VorgoPlayCam, false);
}

void BonusLevelStarter::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player)) return;
    setActive(EnemySpawner, true);
    // The tracks take turns from one run to the next; any other stored value plays none.
    int next = -1;
    if (musicIndex == 1) {
        setActive(Music1, true);
        next = 0;
    } else if (musicIndex == 0) {
        setActive(Music, true);
        next = 1;
    }
    // Index 0 plays Music and stores 1, so the next run plays Music1 and stores 0; an index of 2
    // leaves next at -1 and the store untouched.
    if (next >= 0) {
        musicIndex = next;
        if (Store* s = world().services().store) {
            s->setInt(keys::musicIndex, musicIndex);
            s->flush();
        }
    }
    animate(true);
    gameObject().setActive(false);
}

void BonusLevelStarter::animate(bool on) {
    for (const ObjectRef& o : AnimationObjects)
        if (GameObject* g = o.get())
            if (Animator* a = g->getComponent<Animator>()) a->setEnabled(on);
}

namespace {
const Registration reg = registerComponent<BonusLevelStarter>("BonusLevelStarter", [](auto& t) {
    using B = BonusLevelStarter;
    t.field("EnemySpawner", &B::EnemySpawner);
    t.field("Music", &B::Music);
    t.field("Music1", &B::Music1);
    t.field("AnimationObjects", &B::AnimationObjects);
    t.field("VorgoPlayCam", &B::VorgoPlayCam);
    t.field("musicIndex", &B::musicIndex);
});
} // namespace

} // namespace vorgo
