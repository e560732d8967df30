/*
 * Signals the duck controller's animator whenever a collider tagged Player enters. onStart loads
 * the shared music index and finds the controller; onTriggerEnter flips and saves the index, then
 * fires the trigger. The trigger fires even without a store or with an index outside 0 and 1.
 */
#include "game/bonus/BonusLevelStarter2.h"

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/common/keys.h"
#include "game/common/names.h"
#include "game/common/tags.h"

namespace vorgo {

void BonusLevelStarter2::onStart() {
    World& w = world();
    if (Store* s = w.services().store; s && s->hasKey(keys::musicIndex)) musicIndex = s->getInt(keys::musicIndex);
    // The lookup replaces whatever the field was set to; if it finds nothing, an entry still flips
    // the index but triggers no animation.
    DuckController = w.find(names::DuckController);
}

void BonusLevelStarter2::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player)) return;
    // Any other stored value is left as it is.
    if (musicIndex == 0 || musicIndex == 1) {
        // 1 - 0 gives 1 and 1 - 1 gives 0; the test above keeps a stored 2 from turning into -1.
        musicIndex = 1 - musicIndex;
        if (Store* s = world().services().store) {
            s->setInt(keys::musicIndex, musicIndex);
            s->flush();
        }
    }
    if (GameObject* c = DuckController.get())
        if (Animator* a = c->getComponent<Animator>()) a->SetTrigger("Do");
}

namespace {
const Registration reg = registerComponent<BonusLevelStarter2>("BonusLevelStarter2", [](auto& t) {
    t.field("musicIndex", &BonusLevelStarter2::musicIndex);
    t.field("DuckController", &BonusLevelStarter2::DuckController);
});
} // namespace

} // namespace vorgo
