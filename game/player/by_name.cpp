/*
 * Reaches components, operations and fields by their registered names and reduces failure to a
 * null, an empty value or false, dropping the error text. The overload of call that takes an
 * object goes through component first. A null object or component is accepted throughout.
 */
#include "game/player/by_name.h"

#include <string>

#include "engine/core/object.h"

namespace vorgo::by_name {

namespace {

// Values passed here are plain numbers and strings, never references.
struct NoRefs : BindContext {
    GameObject* resolveObject(std::string_view, std::string& error) const override {
        error = "no references here";
        return nullptr;
    }
    TemplateRef loadTemplate(std::string_view, std::string& error) const override {
        error = "no templates here";
        return nullptr;
    }
};

} // namespace

Component* component(const GameObject* object, std::string_view type) {
    return object ? object->getComponentByTypeName(type) : nullptr;
}

bool call(Component* c, std::string_view op, const Json& arg) {
    // An empty Error means success, hence the negation; a null component gives false without
    // calling anything.
    return c && !callOp(*c, op, arg, NoRefs{});
}

bool call(const GameObject* object, std::string_view type, std::string_view op, const Json& arg) {
    return call(component(object, type), op, arg);
}

std::optional<Json> get(const Component* c, std::string_view field) {
    if (!c) return std::nullopt;
    return getField(*c, field);
}

bool set(Component* c, std::string_view field, const Json& value) {
    return c && !setField(*c, field, value, NoRefs{});
}

} // namespace vorgo::by_name
