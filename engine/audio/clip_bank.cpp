/*
 * Turns recipe text and WAV files into named clips and hands out plain pointers to them. Recipe
 * text is parsed, then addRecipes claims the clip names in origin_ and either renders at once or
 * parks the recipe in pending_. render lets workers fill one result slot per recipe, and after
 * they join the calling thread moves the clips into clips_ through add. A name must leave pending_
 * before its recipe renders, because add refuses names still waiting there.
 */
#include "engine/audio/clip_bank.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/audio/synth.h"
#include "engine/core/file_read.h"
#include "engine/audio/wav.h"

namespace vorgo {

std::vector<RecipeError> ClipBank::loadRecipeFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    std::error_code entry; // a link loop in the folder is not a recipe file, and no reason to stop
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(entry) && it->path().extension() == ".json") files.push_back(it->path().string());
    // An error midway through the listing also ends here, so a folder read only in part adds no
    // recipes.
    if (ec) return {{folder, "", "", "cannot read the folder: " + ec.message()}};
    // Directory order is unspecified; sorting makes the same file win a duplicate name on every
    // run.
    std::sort(files.begin(), files.end());

    std::vector<RecipeError> errors;
    std::vector<ClipRecipe> recipes;
    for (const auto& f : files) {
        FileRead read = readRegularFile(f);
        if (read.status != FileRead::Status::Read) {
            errors.push_back({f, "", "", "cannot open: " + read.error});
            continue;
        }
        RecipeParse parsed = parseRecipes(read.bytes, f);
        errors.insert(errors.end(), parsed.errors.begin(), parsed.errors.end());
        for (auto& r : parsed.recipes) recipes.push_back(std::move(r));
    }
    // One call for the whole folder lets the workers share all its recipes instead of starting
    // anew for each file.
    auto more = addRecipes(recipes);
    errors.insert(errors.end(), more.begin(), more.end());
    return errors;
}

std::vector<RecipeError> ClipBank::loadRecipeFile(const std::string& path) {
    FileRead read = readRegularFile(path);
    if (read.status != FileRead::Status::Read) return {{path, "", "", "cannot open: " + read.error}};
    return loadRecipeText(read.bytes, path);
}

std::vector<RecipeError> ClipBank::loadRecipeText(const std::string& text, const std::string& fileName) {
    RecipeParse parsed = parseRecipes(text, fileName);
    auto more = addRecipes(parsed.recipes);
    parsed.errors.insert(parsed.errors.end(), more.begin(), more.end());
    return parsed.errors;
}

namespace {
// The clips a recipe will make, known before it renders.
std::vector<std::string> clipNames(const ClipRecipe& r) {
    // A recipe "step" with 3 variants gives step_1, step_2 and step_3; with 1 or fewer it gives
    // plain "step". render holds cached clips against this list, so it has to agree with the names
    // synthesis gives.
    if (r.variants <= 1) return {r.name};
    std::vector<std::string> out;
    for (int i = 1; i <= r.variants; ++i) out.push_back(r.name + "_" + std::to_string(i));
    return out;
}
} // namespace

std::vector<RecipeError> ClipBank::addRecipes(const std::vector<ClipRecipe>& recipes) {
    std::vector<RecipeError> errors;
    std::vector<const ClipRecipe*> now;
    for (const ClipRecipe& r : recipes) {
        std::vector<std::string> names = clipNames(r);
        std::string taken;
        // One taken name refuses the whole recipe, before any of its names is claimed. origin_ is
        // asked first because it can name the file; clips_ catches clips that came from a WAV or
        // add.
        for (const auto& n : names)
            if (auto it = origin_.find(n); it != origin_.end()) {
                taken = "clip '" + n + "' is already defined in " + it->second;
                break;
            } else if (clips_.count(n)) {
                taken = "clip '" + n + "' already exists";
                break;
            }
        if (!taken.empty()) {
            errors.push_back({r.file, r.name, "name", taken});
            continue;
        }
        for (const auto& n : names) origin_[n] = r.file;
        if (deferred_) {
            // The caller's recipe may be gone by the time it renders, so a copy is kept. All its
            // names share that one copy, which lets renderPending recognise it by pointer.
            auto shared = std::make_shared<const ClipRecipe>(r);
            for (const auto& n : names) pending_[n] = shared;
        } else {
            now.push_back(&r);
        }
    }
    auto more = render(now);
    errors.insert(errors.end(), more.begin(), more.end());
    return errors;
}

void ClipBank::setCacheFolder(const std::filesystem::path& folder) {
    if (folder.empty()) cache_.reset();
    else cache_.emplace(folder);
}

std::vector<RecipeError> ClipBank::render(const std::vector<const ClipRecipe*>& recipes) {
    // Each recipe renders on its own (or is read from the cache); workers take the next
    // index until none is left.
    std::vector<SynthResult> results(recipes.size());
    // Two slots per recipe, one for reading the cache and one for writing: recipe 3 uses 6 and 7.
    // No two workers touch the same string, and a failed write does not hide a failed read.
    std::vector<std::string> problems(recipes.size() * 2);
    // Not vector<bool>, which packs bits together: workers setting neighbouring flags would race.
    std::vector<char> fromCache(recipes.size(), 0);
    std::atomic<size_t> next{0};
    auto one = [&](size_t i) {
        const ClipRecipe& r = *recipes[i];
        // The cache key is made from the source text, so a recipe without any cannot be told from
        // another and is always synthesized.
        const bool cached = cache_ && !r.source.empty();
        if (cached) {
            if (auto clips = cache_->load(r, problems[i * 2])) {
                std::vector<std::string> names = clipNames(r);
                bool same = clips->size() == names.size();
                for (size_t k = 0; same && k < names.size(); ++k) same = (*clips)[k]->name() == names[k];
                if (same) {
                    results[i].clips = std::move(*clips);
                    fromCache[i] = 1;
                    return;
                }
                problems[i * 2] = cache_->fileFor(r).string() + ": holds other clips than its recipe makes";
            }
        }
        results[i] = synthesize(r);
        // Results with errors are not stored; a later run would load them and the errors would go
        // unreported.
        if (cached && results[i].errors.empty()) cache_->store(r, results[i].clips, problems[i * 2 + 1]);
    };
    auto work = [&] {
        // The atomic increment hands each index to exactly one worker.
        for (size_t i = next++; i < recipes.size(); i = next++) one(i);
    };
    // hardware_concurrency may return 0, hence the 1. The caller works too: 5 recipes on 8 cores
    // use 5 threads, 4 of them started here.
    size_t threads = std::min<size_t>(recipes.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    std::vector<RecipeError> errors;
    // Merging in recipe order after the joins keeps the order of errors independent of thread
    // timing.
    for (size_t i = 0; i < results.size(); ++i) {
        SynthResult& r = results[i];
        ++(fromCache[i] ? cacheStats_.loaded : cacheStats_.rendered);
        errors.insert(errors.end(), r.errors.begin(), r.errors.end());
        for (auto& clip : r.clips) add(std::move(clip));
    }
    for (auto& p : problems)
        if (!p.empty()) cacheProblems_.push_back(std::move(p));
    return errors;
}

std::vector<RecipeError> ClipBank::renderPending() {
    // Holds the recipes alive once pending_ is cleared, since `all` has only raw pointers. A
    // recipe with three variants sits in pending_ three times but is taken once.
    std::vector<std::shared_ptr<const ClipRecipe>> keep;
    std::vector<const ClipRecipe*> all;
    for (auto& [n, r] : pending_)
        if (std::find(keep.begin(), keep.end(), r) == keep.end()) keep.push_back(r), all.push_back(r.get());
    pending_.clear();
    return render(all);
}

std::string ClipBank::loadWav(const std::string& path, const std::string& clipName) {
    WavResult r = vorgo::loadWav(path, clipName);
    if (!r.clip) return r.error;
    if (!add(std::move(r.clip))) return path + ": a clip named '" + clipName + "' already exists";
    return {};
}

const AudioClip* ClipBank::add(std::unique_ptr<AudioClip> clip) {
    if (!clip || clips_.count(clip->name()) || pending_.count(clip->name())) return nullptr;
    const AudioClip* p = clip.get();
    // The map owns the clip through a pointer, so p stays valid when the map rehashes.
    clips_[clip->name()] = std::move(clip);
    return p;
}

const AudioClip* ClipBank::find(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    auto p = pending_.find(name);
    if (p == pending_.end()) return nullptr;
    // Our own reference: erasing the names below drops those held by pending_.
    std::shared_ptr<const ClipRecipe> recipe = p->second;
    // All the recipe's names go at once, since one render makes all its clips. If synthesis fails
    // they do not come back, and a later find returns nullptr without trying again.
    for (const auto& n : clipNames(*recipe)) pending_.erase(n);
    auto errors = render({recipe.get()});
    renderErrors_.insert(renderErrors_.end(), errors.begin(), errors.end());
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<const AudioClip*> ClipBank::variants(const std::string& baseName) {
    std::vector<const AudioClip*> out;
    // Stops at the first gap: with x_1, x_2 and x_4 present, two clips come back.
    for (int i = 1;; ++i) {
        const AudioClip* c = find(baseName + "_" + std::to_string(i));
        if (!c) break;
        out.push_back(c);
    }
    return out;
}

std::vector<std::string> ClipBank::names() const {
    std::vector<std::string> out;
    // No name is in both maps, as add and addRecipes refuse taken ones, so the list has no
    // duplicates.
    for (auto& [n, c] : clips_) out.push_back(n);
    for (auto& [n, r] : pending_) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace vorgo
