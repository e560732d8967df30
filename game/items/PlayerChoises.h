// The player's answers in the dungeon conversation, kept in the stored settings. Only
// recorded: nothing in the game branches on them.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class PlayerChoises : public Component {
public:
    void AttackVorgoDungeonYes();      // "AttackVorgoDungeon" = -2
    void AttackVorgoDungeonNo();       // "AttackVorgoDungeon" = 1
    void DungeonAnswInterestingYes();  // "DungeonAnswInteresting" = 1
    void DungeonAnswInterestingNo();   // "DungeonAnswInteresting" = -1

private:
    void store(const char* key, int value);
};

} // namespace vorgo
