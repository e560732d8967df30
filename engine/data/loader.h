// Builds scene objects from scene and template files.
//
// Scene file:    {"settings": {...}, "objects": [OBJECT, ...]}
// Template file: OBJECT
// OBJECT: {"name": "Door", "tag": "Untagged", "layer": 0, "active": true, "keepOnLoad": false,
//          "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z],
//          "template": "templates/door.json",          an instance of a template, then edited:
//          "components": [{"type": "Hints", "enabled": true, "HintTime": 3}, ...],
//          "children": [OBJECT, ...]}
// In an instance, a component entry whose type the template root already has edits that
// component; other entries add components. References are paths of object names: from a
// root of the scene, or inside a template from the template's root ("." is the root).
// Loading checks everything first and builds nothing live when anything is wrong.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/data/load_error.h"

namespace vorgo {

class TemplateLibrary;

struct SceneBuild {
    std::vector<GameObject*> roots;   // detached: admit them, or discard on error
    nlohmann::json settings = nlohmann::json::object();
    LoadErrors errors;
};

// Builds the objects of a scene's JSON into the world, detached.
SceneBuild buildScene(World& world, const nlohmann::json& scene, const std::string& fileLabel, TemplateLibrary& templates);

class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path contentDir) : dir_(std::move(contentDir)) {}
    // Loads and checks a template (once; cached). On problems returns null and adds errors.
    TemplateRef load(const std::string& path, LoadErrors& errors);
    const std::filesystem::path& contentDir() const { return dir_; }
    // Other content files read while binding (animation controllers), each once.
    std::shared_ptr<const void> sharedFile(const std::string& key, const std::function<std::shared_ptr<const void>()>& read);

    // Templates being built now, outermost first: a template that appears again in its own
    // build includes itself. Kept by the builds themselves.
    static constexpr size_t kMaxNesting = 16;
    std::vector<std::string>& building() { return building_; }

private:
    std::filesystem::path dir_;
    std::vector<std::string> building_;
    std::map<std::string, TemplateRef> cache_;
    std::map<std::string, LoadErrors> failed_;
    std::map<std::string, std::shared_ptr<const void>> shared_;
};

} // namespace vorgo
