// The game's clips by name: synthesized from the recipe files in a folder, or read from WAV.
// Clips live as long as the bank; sources hold plain pointers to them, so the bank must
// outlive every source (the app creates it before the mixer and drops it after).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_cache.h"
#include "engine/audio/recipe.h"

namespace vorgo {

class ClipBank {
public:
    // Parses every *.json file in `folder` (sorted by name) and renders its recipes (see
    // setDeferred). Recipes with errors are skipped and reported; the good ones are still
    // added. Recipes render on several threads; the bank itself is touched only by the
    // caller's thread.
    std::vector<RecipeError> loadRecipeFolder(const std::string& folder);
    std::vector<RecipeError> loadRecipeFile(const std::string& path);
    std::vector<RecipeError> loadRecipeText(const std::string& text, const std::string& fileName);
    // Synthesizes already parsed recipes (or keeps them for later when deferred).
    std::vector<RecipeError> addRecipes(const std::vector<ClipRecipe>& recipes);

    // Deferred: recipes added from now on render when one of their clips is first asked
    // for, or with renderPending(). Headless runs need few clips, and those only for their
    // lengths; a windowed run renders everything while it starts.
    void setDeferred(bool deferred) { deferred_ = deferred; }
    std::vector<RecipeError> renderPending();
    // Problems found while rendering deferred recipes since the last call.
    std::vector<RecipeError> takeRenderErrors() { return std::exchange(renderErrors_, {}); }

    // Keeps rendered clips in `folder` and reads them back from there (see ClipCache);
    // an empty path keeps everything in memory. Set it before recipes are added.
    void setCacheFolder(const std::filesystem::path& folder);
    // Cache files that could not be read or written since the last call ("path: reason");
    // the clips themselves are rendered and good.
    std::vector<std::string> takeCacheProblems() { return std::exchange(cacheProblems_, {}); }
    struct CacheStats {
        int loaded = 0;   // recipes read from the cache
        int rendered = 0; // recipes synthesized
    };
    const CacheStats& cacheStats() const { return cacheStats_; }

    // Returns an error text, empty on success.
    std::string loadWav(const std::string& path, const std::string& clipName);
    // Adds a clip under its name; a name already taken keeps its clip (sources may point to
    // it) and the new one is dropped: returns nullptr then.
    const AudioClip* add(std::unique_ptr<AudioClip> clip);

    const AudioClip* find(const std::string& name); // nullptr when absent; renders a deferred one
    // "name_1", "name_2", ... as made by a recipe with variants; empty when none.
    std::vector<const AudioClip*> variants(const std::string& baseName);
    std::vector<std::string> names() const; // sorted, deferred ones included
    size_t size() const { return clips_.size() + pending_.size(); }

private:
    // Renders on worker threads, adds the clips, returns the synthesis problems.
    std::vector<RecipeError> render(const std::vector<const ClipRecipe*>& recipes);

    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::unordered_map<std::string, std::string> origin_; // clip -> recipe file, for duplicates
    std::unordered_map<std::string, std::shared_ptr<const ClipRecipe>> pending_; // clip -> its recipe
    std::vector<RecipeError> renderErrors_;
    std::optional<ClipCache> cache_;
    std::vector<std::string> cacheProblems_;
    CacheStats cacheStats_;
    bool deferred_ = false;
};

} // namespace vorgo
