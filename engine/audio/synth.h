// Renders sound recipes into clips. Pure functions of the recipe: the same recipe gives the
// same samples, and recipes may be rendered on several threads at once.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/recipe.h"

namespace vorgo {

struct SynthResult {
    std::vector<std::unique_ptr<AudioClip>> clips; // one per variant, in order
    std::vector<RecipeError> errors;
};

// A recipe with variants N > 1 gives clips "name_1" .. "name_N".
// Every clip is normalised to the recipe's peak, free of DC; loops join without a click.
SynthResult synthesize(const ClipRecipe& recipe);

} // namespace vorgo
