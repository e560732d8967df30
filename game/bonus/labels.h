// What the arena's score labels share.
#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/common/names.h"

namespace vorgo::bonus {

inline bool inArena(const World& w) {
    const SceneLoader* s = w.services().scenes;
    return s && s->currentName() == scenes::BonusLevel;
}

// Written every frame; only a change touches the label.
inline void show(Text* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

} // namespace vorgo::bonus
