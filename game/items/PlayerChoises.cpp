/*
 * Writes an answer to the store as soon as it is given. Four methods share two keys, so a later
 * answer to the same question replaces the earlier one: Yes then No on AttackVorgoDungeon leaves
 * 1.
 */
#include "game/items/PlayerChoises.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/common/keys.h"

namespace vorgo {

// Without a store the answer is dropped silently. The flush follows each write, so an answer does
// not wait for a later save.
void PlayerChoises::store(const char* key, int value) {
    if (Store* s = world().services().store) {
        s->setInt(key, value);
        s->flush();
    }
}

void PlayerChoises::AttackVorgoDungeonYes() { store(keys::AttackVorgoDungeon, -2); }
void PlayerChoises::AttackVorgoDungeonNo() { store(keys::AttackVorgoDungeon, 1); }
void PlayerChoises::DungeonAnswInterestingYes() { store(keys::DungeonAnswInteresting, 1); }
void PlayerChoises::DungeonAnswInterestingNo() { store(keys::DungeonAnswInteresting, -1); }

namespace {
const Registration reg = registerComponent<PlayerChoises>("PlayerChoises", [](auto& t) {
    t.op("AttackVorgoDungeonYes", &PlayerChoises::AttackVorgoDungeonYes);
    t.op("AttackVorgoDungeonNo", &PlayerChoises::AttackVorgoDungeonNo);
    t.op("DungeonAnswInterestingYes", &PlayerChoises::DungeonAnswInterestingYes);
    t.op("DungeonAnswInterestingNo", &PlayerChoises::DungeonAnswInterestingNo);
});
} // namespace

} // namespace vorgo
