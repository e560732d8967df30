// Synthesized clips kept on disk, so a recipe renders once and later runs read its
// samples back: one file per recipe in a folder (the data folder's cache), named after
// the recipe and holding the key of what made it.
//
// The key covers the recipe as written and the synthesizer's own code (a hash of its
// sources, taken by the build), so a changed recipe or a changed synthesizer renders
// again. A file that is short, damaged or of another key is never used: the clips are
// rendered and the file written anew. Writes go to a temporary file renamed into place,
// so a reader never sees half a file.
//
// Threads: load() and store() may run on several threads at once for different recipes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/recipe.h"

namespace vorgo {

class ClipCache {
public:
    explicit ClipCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path fileFor(const ClipRecipe& recipe) const;
    static uint64_t keyOf(const ClipRecipe& recipe);

    // The recipe's clips as stored. Nothing when there is no file for this key; nothing
    // and `problem` set when the file is there but cannot serve (damaged, unreadable).
    std::optional<std::vector<std::unique_ptr<AudioClip>>> load(const ClipRecipe& recipe, std::string& problem) const;
    // False and `problem` set when the file cannot be written; the clips stay good.
    bool store(const ClipRecipe& recipe, const std::vector<std::unique_ptr<AudioClip>>& clips,
               std::string& problem) const;

private:
    std::filesystem::path folder_;
};

} // namespace vorgo
