/*
 * Turns JSON into detached object trees in two passes. Builder::build makes the objects and
 * components and queues each component's settings; bindAll applies them once the tree stands, so a
 * reference may name an object described later in the data. buildScene runs both passes over a
 * scene, and DataTemplate over each instance of a template; TemplateLibrary::load supplies the
 * templates, nested ones included. Problems are gathered in a list instead of stopping at the
 * first, and if that list is not empty at the end the trees are discarded.
 */
#include "engine/data/loader.h"

#include <algorithm>

#include "engine/core/file_read.h"
#include "engine/core/reflect.h"
#include "engine/data/json_file.h"

namespace vorgo {

using Json = nlohmann::json;

namespace {

struct PendingBind {
    Component* component;
    // Points into the JSON given to build, not to a copy, so that document must stay unchanged
    // until bindAll is done.
    const Json* entry;
    GameObject* object;
    std::string objectPath;
};

// Resolves reference paths either from the roots of a scene being built or from a
// template's root.
class PathContext : public BindContext {
public:
    PathContext(const std::vector<GameObject*>* sceneRoots, GameObject* templateRoot, TemplateLibrary& lib,
                LoadErrors& nested)
        : sceneRoots_(sceneRoots), templateRoot_(templateRoot), lib_(lib), nested_(nested) {}

    GameObject* resolveObject(std::string_view path, std::string& error) const override {
        GameObject* found = nullptr;
        if (templateRoot_) {
            // The template root's own name is not part of the path: "Arm/Hand" is looked up below
            // the root, and an empty path or "." means the root itself.
            found = (path.empty() || path == ".") ? templateRoot_ : templateRoot_->findChild(path);
        } else if (sceneRoots_) {
            // Here the first name is that of a root: "UI/Menu/Play" looks for roots called "UI",
            // then for "Menu/Play" below them. Without a slash, substr takes the whole path.
            size_t slash = path.find('/');
            std::string_view first = path.substr(0, slash);
            for (GameObject* r : *sceneRoots_) {
                if (r->name() != first) continue;
                found = slash == std::string_view::npos ? r : r->findChild(path.substr(slash + 1));
                // Root names may repeat, so a root that lacks the rest of the path does not end
                // the search.
                if (found) break;
            }
        }
        if (!found) error = "dangling reference: no object at path '" + std::string(path) + "'";
        return found;
    }

    TemplateRef loadTemplate(std::string_view path, std::string& error) const override {
        size_t before = nested_.size();
        TemplateRef t = lib_.load(std::string(path), nested_);
        if (!t) error = "template '" + std::string(path) + "' cannot be loaded" +
                        (nested_.size() > before ? " (see its errors)" : "");
        return t;
    }

    std::filesystem::path contentDir() const override { return lib_.contentDir(); }
    std::shared_ptr<const void> sharedFile(const std::string& key,
                                           const std::function<std::shared_ptr<const void>()>& read) const override {
        return lib_.sharedFile(key, read);
    }

private:
    const std::vector<GameObject*>* sceneRoots_;
    GameObject* templateRoot_;
    TemplateLibrary& lib_;
    LoadErrors& nested_;
};

// One Builder serves one file: build may be called for several roots, then bindAll once. A nested
// template gets its own Builder and is fully bound before its instance returns here, so settings
// in the including file are applied later and win.
class Builder {
public:
    Builder(World& world, TemplateLibrary& lib, std::string file, LoadErrors& errors)
        : world_(world), lib_(lib), file_(std::move(file)), errors_(errors) {}

    GameObject* build(const Json& j, GameObject* parent, const std::string& parentPath);
    // Binds the settings of every component built, with paths resolved by `ctx`.
    void bindAll(const BindContext& ctx);

private:
    void error(const std::string& object, const std::string& component, const std::string& field, std::string reason) {
        errors_.push_back({file_, object, component, field, std::move(reason)});
    }
    void addComponents(const Json& list, GameObject* o, const std::string& path, bool editExisting);
    bool readPose(const Json& j, GameObject* o, const std::string& path);

    World& world_;
    TemplateLibrary& lib_;
    std::string file_;
    LoadErrors& errors_;
    std::vector<PendingBind> binds_;
};

// A key handled in build must also be listed here, or it is reported as unknown and the load
// fails.
const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "keepOnLoad", "position", "rotation",
                                   "scale", "template", "components", "children", "edits"};

bool Builder::readPose(const Json& j, GameObject* o, const std::string& path) {
    struct NoRefs : BindContext {
        GameObject* resolveObject(std::string_view, std::string&) const override { return nullptr; }
        TemplateRef loadTemplate(std::string_view, std::string&) const override { return nullptr; }
    } none;
    bool ok = true;
    if (j.contains("position")) {
        Vec3 p;
        if (auto e = FieldCodec<Vec3>::set(p, j["position"], none)) error(path, "", "position", *e), ok = false;
        else o->transform().setLocalPosition(p);
    }
    if (j.contains("rotation")) {
        Quat q;
        if (auto e = FieldCodec<Quat>::set(q, j["rotation"], none)) error(path, "", "rotation", *e), ok = false;
        else o->transform().setLocalRotation(q);
    }
    if (j.contains("scale")) {
        Vec3 s;
        if (auto e = FieldCodec<Vec3>::set(s, j["scale"], none)) error(path, "", "scale", *e), ok = false;
        else o->transform().setLocalScale(s);
    }
    return ok;
}

// Returns null only when no object could be made. A bad tag, layer or component adds an error but
// leaves the object standing, so one run can report several problems.
GameObject* Builder::build(const Json& j, GameObject* parent, const std::string& parentPath) {
    if (!j.is_object()) {
        error(parentPath, "", "", "expected an object description, got " + describeJson(j));
        return nullptr;
    }
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        error(parentPath, "", "name", "every object needs a non-empty \"name\"");
        return nullptr;
    }
    std::string name = j["name"].get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys) known |= it.key() == k;
        if (!known) error(path, "", it.key(), "unknown object key");
    }

    GameObject* o = nullptr;
    if (j.contains("template")) {
        if (!j["template"].is_string()) {
            error(path, "", "template", "expected a template file, got " + describeJson(j["template"]));
            return nullptr;
        }
        std::string tpath = j["template"].get<std::string>();
        // The chain holds the templates now being built, outermost first. A scene file is not
        // pushed on it, hence the separate test against file_.
        std::vector<std::string>& chain = lib_.building();
        if (std::find(chain.begin(), chain.end(), tpath) != chain.end() || tpath == file_) {
            std::string names;
            auto from = std::find(chain.begin(), chain.end(), tpath);
            if (from == chain.end()) names = file_;
            // If a.json includes b.json and b.json includes a.json, the chain is a.json, b.json
            // and the message reads "a.json -> b.json -> a.json".
            for (auto it = from; it != chain.end(); ++it) names += (names.empty() ? "" : " -> ") + *it;
            if (from != chain.end() && chain.back() != file_) names += " -> " + file_;
            error(path, "", "template", "template inclusion cycle: " + names + " -> " + tpath);
            return nullptr;
        }
        if (chain.size() >= TemplateLibrary::kMaxNesting) {
            error(path, "", "template", "templates nested more than " + std::to_string(TemplateLibrary::kMaxNesting) +
                                            " deep (through " + chain.front() + ")");
            return nullptr;
        }
        size_t before = errors_.size();
        TemplateRef t = lib_.load(tpath, errors_);
        if (!t) {
            if (errors_.size() == before) error(path, "", "template", "cannot load template '" + tpath + "'");
            return nullptr;
        }
        // This also binds the template's own settings. Its errors go to the world's log, not to
        // errors_, so a null result needs an error of its own here.
        o = t->build(world_, parent);
        if (!o) {
            error(path, "", "template", "template '" + tpath + "' did not build");
            return nullptr;
        }
        o->setName(name);
    } else {
        o = world_.createDetached(name, parent);
    }

    if (j.contains("tag")) {
        if (j["tag"].is_string()) o->setTag(j["tag"].get<std::string>());
        else error(path, "", "tag", "expected a string, got " + describeJson(j["tag"]));
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) o->setLayer(l.get<int>());
        else error(path, "", "layer", "expected an integer from 0 to 31, got " + describeJson(l));
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean()) o->setActive(j["active"].get<bool>());
        else error(path, "", "active", "expected true or false, got " + describeJson(j["active"]));
    }
    if (j.contains("keepOnLoad")) {
        // Only a root can get true; a child that asks for it gets false without an error.
        if (j["keepOnLoad"].is_boolean()) o->setKeepOnLoad(j["keepOnLoad"].get<bool>() && !parent);
        else error(path, "", "keepOnLoad", "expected true or false, got " + describeJson(j["keepOnLoad"]));
    }
    readPose(j, o, path);

    if (j.contains("components")) addComponents(j["components"], o, path, j.contains("template"));
    if (j.contains("edits")) {
        const Json& edits = j["edits"];
        if (!edits.is_object()) {
            error(path, "", "edits", "expected an object of child paths, got " + describeJson(edits));
        } else {
            // Edits run before this entry's own children are built, so their paths reach what the
            // template brought, not what "children" adds below.
            for (auto it = edits.begin(); it != edits.end(); ++it) {
                GameObject* target = it.key() == "." ? o : o->findChild(it.key());
                if (!target) error(path, "", "edits", "no child at path '" + it.key() + "'");
                else addComponents(it.value(), target, path + "/" + it.key(), true);
            }
        }
    }
    if (j.contains("children")) {
        const Json& kids = j["children"];
        if (!kids.is_array()) error(path, "", "children", "expected a list, got " + describeJson(kids));
        else
            for (const Json& k : kids) build(k, o, path);
    }
    return o;
}

// With `editExisting`, an entry goes to a component of its type already on the object, and adds
// one only if there is none.
void Builder::addComponents(const Json& list, GameObject* o, const std::string& path, bool editExisting) {
    if (!list.is_array()) {
        error(path, "", "components", "expected a list, got " + describeJson(list));
        return;
    }
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            error(path, "", "components", "every component needs a \"type\" name");
            continue;
        }
        std::string type = entry["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::instance().find(type);
        if (!info) {
            error(path, type, "", "unknown component");
            continue;
        }
        Component* c = editExisting ? o->getComponentByTypeName(type) : nullptr;
        if (!c) c = addComponentByType(*o, *info);
        if (!c) {
            error(path, type, "", "this component cannot be made from data");
            continue;
        }
        // Queued in the order found, so when "components" and "edits" both set a field of one
        // component, the edit is bound last and wins.
        binds_.push_back({c, &entry, o, path});
    }
}

// One bad setting does not stop the others. Keys arrive sorted by name, not in file order, because
// nlohmann::json keeps objects in a std::map by default, so setters cannot count on the order in
// the file.
void Builder::bindAll(const BindContext& ctx) {
    for (auto& b : binds_) {
        for (auto it = b.entry->begin(); it != b.entry->end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                if (it.value().is_boolean()) b.component->setEnabled(it.value().get<bool>());
                else error(b.objectPath, b.component->typeName(), "enabled", "expected true or false, got " + describeJson(it.value()));
                continue;
            }
            const FieldInfo* f = b.component->type()->field(it.key());
            if (!f) {
                error(b.objectPath, b.component->typeName(), it.key(), "unknown field");
                continue;
            }
            if (auto e = f->set(*b.component, it.value(), ctx)) error(b.objectPath, b.component->typeName(), it.key(), *e);
        }
    }
    binds_.clear();
}

// A template file: checked once when loaded, built again for each spawn.
class DataTemplate : public Template {
public:
    // The library is held by reference and must outlive every template that may still be built.
    DataTemplate(std::string path, Json data, TemplateLibrary& lib)
        : path_(std::move(path)), data_(std::move(data)), lib_(lib) {}
    const std::string& path() const override { return path_; }

    // With any error the whole tree is discarded and null returned. The caller gets no error list,
    // so the reasons go to the world's log.
    GameObject* build(World& world, GameObject* parent) const override {
        LoadErrors errors;
        GameObject* root = buildChecked(world, parent, errors);
        if (!errors.empty()) {
            for (auto& e : errors) world.log().diag(e.format());
            if (root) world.discardDetached(root);
            return nullptr;
        }
        return root;
    }

    // May return a root together with errors, so the caller must check the list and discard the
    // tree.
    GameObject* buildChecked(World& world, GameObject* parent, LoadErrors& errors) const {
        // An instance inside this template that names it again (or one of those that include
        // it) would build for ever: the builder refuses it by this chain.
        lib_.building().push_back(path_);
        Builder b(world, lib_, path_, errors);
        GameObject* root = b.build(data_, parent, "");
        if (root) {
            PathContext ctx(nullptr, root, lib_, errors);
            b.bindAll(ctx);
        }
        lib_.building().pop_back();
        return root;
    }

private:
    std::string path_;
    Json data_;
    TemplateLibrary& lib_;
};

} // namespace

// The first call for a path reads, parses and test-builds the file. Later calls get the cached
// template, or the stored errors once more without reading the file again.
TemplateRef TemplateLibrary::load(const std::string& path, LoadErrors& errors) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    if (auto it = failed_.find(path); it != failed_.end()) {
        errors.insert(errors.end(), it->second.begin(), it->second.end());
        return nullptr;
    }
    LoadErrors mine;
    auto fail = [&]() -> TemplateRef {
        // Needed when the trial build fails: the entry was cached before the check, and a bad
        // template must not be served from there later.
        cache_.erase(path);
        failed_[path] = mine;
        errors.insert(errors.end(), mine.begin(), mine.end());
        return nullptr;
    };
    // Must come before dir_ / path, because std::filesystem drops the left side when the right one
    // is absolute.
    if (!isContentPath(path)) {
        mine.push_back({path, "", "", "", "template paths are relative to the content folder and stay inside it"});
        return fail();
    }
    LoadError parseError;
    auto data = readJsonFile(dir_ / path, path, parseError);
    if (!data) {
        mine.push_back(parseError);
        return fail();
    }
    auto t = std::make_shared<DataTemplate>(path, std::move(*data), *this);
    // Cached before the check, so a template may refer to itself (a spawner of its own kind).
    cache_[path] = t;
    // A trial build in a throwaway world brings mistakes to light at load time without touching
    // the running one. The tree itself is not used, so it is discarded even when all is well.
    World scratch;
    GameObject* root = t->buildChecked(scratch, nullptr, mine);
    if (root) scratch.discardDetached(root);
    if (!mine.empty()) return fail();
    return t;
}

// The pointer is untyped, so all users of a key must agree on the type behind it. A null result is
// not stored, and the next call runs `read` again.
std::shared_ptr<const void> TemplateLibrary::sharedFile(const std::string& key,
                                                    const std::function<std::shared_ptr<const void>()>& read) {
    if (auto it = shared_.find(key); it != shared_.end()) return it->second;
    auto made = read();
    if (made) shared_[key] = made;
    return made;
}

SceneBuild buildScene(World& world, const Json& scene, const std::string& fileLabel, TemplateLibrary& templates) {
    SceneBuild out;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        out.errors.push_back({fileLabel, "", "", "objects", "a scene file is an object with a list \"objects\""});
        return out;
    }
    if (scene.contains("settings")) {
        if (scene["settings"].is_object()) out.settings = scene["settings"];
        else out.errors.push_back({fileLabel, "", "", "settings", "expected an object, got " + describeJson(scene["settings"])});
    }
    Builder b(world, templates, fileLabel, out.errors);
    for (const Json& j : scene["objects"])
        if (GameObject* r = b.build(j, nullptr, "")) out.roots.push_back(r);
    // Reads out.roots through a pointer, so the list must be complete before binding starts. A
    // root that failed to build is absent from it, and references to it may then be reported as
    // dangling too.
    PathContext ctx(&out.roots, nullptr, templates, out.errors);
    b.bindAll(ctx);
    if (!out.errors.empty()) {
        for (GameObject* r : out.roots) world.discardDetached(r);
        out.roots.clear();
    }
    return out;
}

} // namespace vorgo
