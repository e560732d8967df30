// Reaching a component of another part of the game by its registered name: for parts
// that are not in this build yet, or that live in modules this one must not depend on.
// A missing component or member does nothing and reads as empty.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace vorgo::byname {

// Calls and plain values need no scene references resolved.
struct NoRefs : BindContext {
    GameObject* resolveObject(std::string_view, std::string&) const override { return nullptr; }
    TemplateRef loadTemplate(std::string_view, std::string&) const override { return nullptr; }
};

inline Component* find(const GameObject* o, std::string_view type) {
    return o ? o->getComponentByTypeName(type) : nullptr;
}

inline bool call(Component* c, std::string_view op, const Json& arg = nullptr) {
    NoRefs none;
    return c && !callOp(*c, op, arg, none);
}

inline std::optional<Json> get(const Component* c, std::string_view field) {
    if (!c) return std::nullopt;
    return getField(*c, field);
}

inline bool set(Component* c, std::string_view field, const Json& value) {
    NoRefs none;
    return c && !setField(*c, field, value, none);
}

} // namespace vorgo::byname
