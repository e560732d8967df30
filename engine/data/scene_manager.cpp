/*
 * Keeps the ordered list of a build's scenes and swaps the world from one scene to another.
 * loadScene() only records a request, which endOfFrame() turns into loadNow(); loadNow() and
 * loadFromJson() both end in replaceWith(). That method builds the new objects detached before it
 * touches the live ones, so a load with errors leaves the current scene in place. The manager
 * registers itself with the World as scene loader and as a system, and its destructor uses the
 * World again, so the World must outlive it.
 */
#include "engine/data/scene_manager.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/data/json_file.h"

namespace vorgo {

using Json = nlohmann::json;

SceneManager::SceneManager(World& world, std::filesystem::path contentDir)
    : world_(world), contentDir_(contentDir), templates_(contentDir) {
    world_.services().scenes = this;
    world_.addSystem(this);
}

SceneManager::~SceneManager() {
    world_.removeSystem(this);
    // Another manager may have taken the slot since; only this one's own registration is cleared.
    if (world_.services().scenes == this) world_.services().scenes = nullptr;
}

// A bad entry is reported and skipped, so one call lists every bad entry, but scenes_ is replaced
// only when there were no errors; otherwise the earlier list stays. An empty array is accepted and
// gives a build with no scenes.
LoadErrors SceneManager::loadBuildList() {
    LoadErrors errors;
    LoadError e;
    auto j = readJsonFile(contentDir_ / "build.json", "build.json", e);
    if (!j) return {e};
    if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
        errors.push_back({"build.json", "", "", "scenes", "expected {\"scenes\": [\"name\", ...]}"});
        return errors;
    }
    std::vector<std::string> names;
    const Json& list = (*j)["scenes"];
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& n = list[i];
        std::string at = "entry " + std::to_string(i) + ": ";
        // Empty names have to stop here, because name.front() below needs at least one character.
        if (!n.is_string() || n.get<std::string>().empty()) {
            errors.push_back({"build.json", "", "", "scenes", at + "every entry is a scene name, got " + describeJson(n)});
            continue;
        }
        const std::string& name = n.get_ref<const std::string&>();
        // The name becomes scenes/<name>.json: it must not lead anywhere else.
        bool control = std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        if (name.find_first_of("/\\") != std::string::npos || name.front() == '.' || control) {
            errors.push_back({"build.json", "", "", "scenes",
                              at + "scene name '" + name + "' is not a plain file name in scenes/ (no folders, no leading dot)"});
            continue;
        }
        names.push_back(name);
    }
    if (errors.empty()) scenes_ = std::move(names);
    return errors;
}

// The match is exact. A name listed twice gives its first index, and an unknown name gives -1.
int SceneManager::indexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::loadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        world_.log().diag("cannot load scene index " + std::to_string(index) + ": the build has " +
                          std::to_string(sceneCount()) + " scenes");
        return;
    }
    // The first request wins until it is carried out: loadScene(2) followed by loadScene(5) in one
    // frame loads scene 2.
    if (!pending_) pending_ = index;
}

void SceneManager::loadScene(std::string_view name) {
    int i = indexOf(name);
    if (i < 0) {
        world_.log().diag("cannot load scene '" + std::string(name) + "': it is not in the build list");
        return;
    }
    loadScene(i);
}

LoadErrors SceneManager::loadNow(int index) {
    if (index < 0 || index >= sceneCount())
        return {{"build.json", "", "", "", "no scene with index " + std::to_string(index)}};
    std::string label = "scenes/" + scenes_[index] + ".json";
    LoadError e;
    auto j = readJsonFile(contentDir_ / label, label, e);
    if (!j) return {e};
    return replaceWith(*j, label, scenes_[index], index);
}

// A negative index is looked up from the name, and stays -1 when the name is not in the build
// list.
LoadErrors SceneManager::loadFromJson(const Json& scene, const std::string& name, int index) {
    if (index < 0) index = indexOf(name);
    return replaceWith(scene, name, name, index);
}

LoadErrors SceneManager::replaceWith(const Json& scene, const std::string& label, const std::string& name, int index) {
    SceneBuild build = buildScene(world_, scene, label, templates_);
    if (!build.errors.empty()) return build.errors;

    // Everything but the objects kept across loads goes, with its hooks.
    std::vector<GameObject*> old = world_.roots();
    // Walks a local list, so removing roots from the world cannot disturb the loop.
    for (GameObject* r : old)
        if (!r->keepOnLoad()) world_.removeNow(r);

    // Set before admit(), so that code running while the objects are admitted already sees the new
    // scene's name, index and settings.
    currentName_ = name;
    currentIndex_ = index;
    settings_ = build.settings;
    world_.admit(build.roots);
    if (onLoaded) onLoaded(currentName_, currentIndex_);
    return {};
}

void SceneManager::endOfFrame() {
    if (!pending_) return;
    int index = *pending_;
    // Cleared before loading, so a loadScene() made during the load is kept for the next end of
    // frame.
    pending_.reset();
    LoadErrors errors = loadNow(index);
    for (auto& e : errors) world_.log().diag(e.format());
    if (!errors.empty()) {
        world_.log().diag("scene '" + scenes_[index] + "' was not loaded; the current scene stays");
        world_.log().notice(Notice::SceneNotLoaded);
        ++failedLoads_;
    }
}

} // namespace vorgo
