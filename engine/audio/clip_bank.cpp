#include "engine/audio/clip_bank.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/audio/synth.h"
#include "engine/audio/wav.h"

namespace vorgo {

std::vector<RecipeError> ClipBank::loadRecipeFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path().string());
    if (ec) return {{folder, "", "", "cannot read the folder: " + ec.message()}};
    std::sort(files.begin(), files.end());

    std::vector<RecipeError> errors;
    std::vector<ClipRecipe> recipes;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            errors.push_back({f, "", "", "cannot open"});
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        RecipeParse parsed = parseRecipes(text.str(), f);
        errors.insert(errors.end(), parsed.errors.begin(), parsed.errors.end());
        for (auto& r : parsed.recipes) recipes.push_back(std::move(r));
    }
    auto more = addRecipes(recipes);
    errors.insert(errors.end(), more.begin(), more.end());
    return errors;
}

std::vector<RecipeError> ClipBank::loadRecipeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{path, "", "", "cannot open"}};
    std::stringstream text;
    text << in.rdbuf();
    return loadRecipeText(text.str(), path);
}

std::vector<RecipeError> ClipBank::loadRecipeText(const std::string& text, const std::string& fileName) {
    RecipeParse parsed = parseRecipes(text, fileName);
    auto more = addRecipes(parsed.recipes);
    parsed.errors.insert(parsed.errors.end(), more.begin(), more.end());
    return parsed.errors;
}

std::vector<RecipeError> ClipBank::addRecipes(const std::vector<ClipRecipe>& recipes) {
    // Each recipe renders on its own; workers take the next index until none is left.
    std::vector<SynthResult> results(recipes.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < recipes.size(); i = next++) results[i] = synthesize(recipes[i]);
    };
    size_t threads = std::min<size_t>(recipes.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    std::vector<RecipeError> errors;
    for (size_t i = 0; i < recipes.size(); ++i) {
        errors.insert(errors.end(), results[i].errors.begin(), results[i].errors.end());
        for (auto& clip : results[i].clips) {
            auto it = origin_.find(clip->name());
            if (it != origin_.end()) {
                errors.push_back({recipes[i].file, recipes[i].name, "name",
                                  "clip '" + clip->name() + "' is already defined in " + it->second});
                continue;
            }
            origin_[clip->name()] = recipes[i].file;
            add(std::move(clip));
        }
    }
    return errors;
}

std::string ClipBank::loadWav(const std::string& path, const std::string& clipName) {
    WavResult r = vorgo::loadWav(path, clipName);
    if (!r.clip) return r.error;
    if (!add(std::move(r.clip))) return path + ": a clip named '" + clipName + "' already exists";
    return {};
}

const AudioClip* ClipBank::add(std::unique_ptr<AudioClip> clip) {
    if (!clip || clips_.count(clip->name())) return nullptr;
    const AudioClip* p = clip.get();
    clips_[clip->name()] = std::move(clip);
    return p;
}

const AudioClip* ClipBank::find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<const AudioClip*> ClipBank::variants(const std::string& baseName) const {
    std::vector<const AudioClip*> out;
    for (int i = 1;; ++i) {
        const AudioClip* c = find(baseName + "_" + std::to_string(i));
        if (!c) break;
        out.push_back(c);
    }
    return out;
}

std::vector<std::string> ClipBank::names() const {
    std::vector<std::string> out;
    for (auto& [n, c] : clips_) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace vorgo
