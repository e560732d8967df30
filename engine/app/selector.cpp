/*
 * Turns selector text into objects, then reads, sets or calls something on the object found.
 * parseValuePath cuts the text into a selector and a WHAT; printValue, setValue and callOperation
 * each resolve the selector afresh through selectObject, so no object pointer is kept between
 * calls. Component members go through the reflection helpers, and SelectorContext lets values
 * being set or passed name objects with the same selectors.
 */
#include "engine/app/selector.h"

#include "engine/data/scene_manager.h"

namespace vorgo {

using Json = nlohmann::json;

namespace {

// substr clamps to the length of `s`, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Walks depth first in scene order with its own stack. Roots and children are pushed in reverse so
// that the first one is popped first: roots A (children A1, A2) and B are visited as A, A1, A2, B.
// Inactive objects are not skipped.
GameObject* firstWith(World& w, std::string_view type) {
    std::vector<GameObject*> stack(w.roots().rbegin(), w.roots().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->getComponentByTypeName(type)) return o;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// Same walk as firstWith, used when findWithTag finds nothing. It does not ask whether an object
// is active, but passes over one that is being removed.
GameObject* anyWithTag(World& w, std::string_view tag) {
    std::vector<GameObject*> stack(w.roots().rbegin(), w.roots().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->compareTag(tag) && !o->isRemoving()) return o;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// "Component.member" split at the first dot.
bool splitMember(const std::string& what, std::string& comp, std::string& member) {
    size_t dot = what.find('.');
    // Both sides must have text: "Door", ".open" and "Door." are refused and leave the outputs
    // unchanged. "Door.a.b" gives "Door" and "a.b".
    if (dot == std::string::npos || dot == 0 || dot + 1 == what.size()) return false;
    comp = what.substr(0, dot);
    member = what.substr(dot + 1);
    return true;
}

} // namespace

GameObject* selectObject(World& w, std::string_view sel) {
    if (startsWith(sel, "tag:")) {
        std::string_view tag = sel.substr(4);
        // The order matters: an object from findWithTag wins even if anyWithTag would meet another
        // one earlier in the tree.
        if (GameObject* o = w.findWithTag(tag)) return o;
        return anyWithTag(w, tag);
    }
    if (startsWith(sel, "name:")) return w.find(sel.substr(5), true);
    if (startsWith(sel, "with:")) return firstWith(w, sel.substr(5));
    return w.findPath(sel);
}

std::optional<ValuePath> parseValuePath(std::string_view path) {
    // The last colon is the one to cut at because selectors contain colons themselves:
    // "tag:Player:position" becomes "tag:Player" and "position".
    size_t colon = path.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == path.size()) return std::nullopt;
    ValuePath v{std::string(path.substr(0, colon)), std::string(path.substr(colon + 1))};
    // "tag:Player" alone is a selector with no value.
    if (v.selector == "tag" || v.selector == "name" || v.selector == "with") return std::nullopt;
    return v;
}

GameObject* SelectorContext::resolveObject(std::string_view path, std::string& error) const {
    GameObject* o = selectObject(world_, path);
    if (!o) error = "no object matches '" + std::string(path) + "'";
    return o;
}

TemplateRef SelectorContext::loadTemplate(std::string_view path, std::string& error) const {
    // The cast gives null both when no scene service is set and when it is some other type, so one
    // test covers the two cases.
    auto* sm = dynamic_cast<SceneManager*>(world_.services().scenes);
    if (!sm) {
        error = "no content to load templates from";
        return nullptr;
    }
    LoadErrors errors;
    TemplateRef t = sm->templates().load(std::string(path), errors);
    if (!t && !errors.empty()) error = errors.front().format();
    return t;
}

std::filesystem::path SelectorContext::contentDir() const {
    auto* sm = dynamic_cast<SceneManager*>(world_.services().scenes);
    return sm ? sm->contentDir() : std::filesystem::path();
}

std::shared_ptr<const void> SelectorContext::sharedFile(const std::string& key,
                                                        const std::function<std::shared_ptr<const void>()>& read) const {
    auto* sm = dynamic_cast<SceneManager*>(world_.services().scenes);
    // Without a scene manager there is nowhere to share the result, so each call runs `read`
    // again.
    return sm ? sm->templates().sharedFile(key, read) : read();
}

std::string printValue(World& w, const ValuePath& path) {
    std::string full = path.selector + ":" + path.what;
    GameObject* o = selectObject(w, path.selector);
    if (!o) return path.selector + "=missing";
    auto vec = [](Vec3 v) { return formatValue(Json::array({v.x, v.y, v.z})); };
    // The built-in names contain no dot, so they can never hide a Component.field.
    if (path.what == "position") return full + "=" + vec(o->transform().position());
    if (path.what == "rotation") return full + "=" + vec(o->transform().eulerAngles());
    if (path.what == "forward") return full + "=" + vec(o->transform().forward());
    if (path.what == "active") return full + "=" + (o->activeInHierarchy() ? "true" : "false");
    std::string comp, member;
    if (!splitMember(path.what, comp, member)) return full + "=missing";
    Component* c = o->getComponentByTypeName(comp);
    if (!c) return full + "=missing";
    auto v = getField(*c, member);
    if (!v) return full + "=missing";
    return full + "=" + formatValue(*v);
}

Error setValue(World& w, const ValuePath& path, const Json& value) {
    GameObject* o = selectObject(w, path.selector);
    if (!o) return "no object matches '" + path.selector + "'";
    SelectorContext ctx(w);
    if (path.what == "position" || path.what == "rotation") {
        if (path.what == "position") {
            Vec3 p;
            // Decoding goes into a local first, so a value the codec rejects leaves the transform
            // as it was. An Error tests true when it carries a reason.
            if (auto e = FieldCodec<Vec3>::set(p, value, ctx)) return e;
            o->transform().setPosition(p);
        } else {
            Quat q;
            if (auto e = FieldCodec<Quat>::set(q, value, ctx)) return e;
            o->transform().setRotation(q);
        }
        return {};
    }
    if (path.what == "active") {
        // Only a JSON boolean passes; 1 or "true" is refused with a description of what came.
        if (!value.is_boolean()) return "expected true or false, got " + describeJson(value);
        o->setActive(value.get<bool>());
        return {};
    }
    std::string comp, member;
    // "forward" ends here too: printValue can show it, but it cannot be set.
    if (!splitMember(path.what, comp, member)) return "expected position, rotation, active or Component.field, got '" + path.what + "'";
    Component* c = o->getComponentByTypeName(comp);
    if (!c) return "object '" + o->path() + "' has no " + comp;
    return setField(*c, member, value, ctx);
}

// Follows the same steps as a component field in setValue, but ends in callOp. Here position,
// rotation and active have no special meaning; lacking a dot, they are refused.
Error callOperation(World& w, const ValuePath& path, const Json& arg) {
    GameObject* o = selectObject(w, path.selector);
    if (!o) return "no object matches '" + path.selector + "'";
    std::string comp, op;
    if (!splitMember(path.what, comp, op)) return "expected Component.Operation, got '" + path.what + "'";
    Component* c = o->getComponentByTypeName(comp);
    if (!c) return "object '" + o->path() + "' has no " + comp;
    SelectorContext ctx(w);
    return callOp(*c, op, arg, ctx);
}

} // namespace vorgo
