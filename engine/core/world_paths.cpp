/*
 * Looks up objects by path in the world and refuses templates, telling of each failure by a null
 * result and a message.
 */
#include "engine/core/world_paths.h"

#include "engine/core/world.h"

namespace vorgo {

GameObject* WorldPaths::resolveObject(std::string_view path, std::string& error) const {
    GameObject* o = world_.findPath(path);
    if (!o) error = "no object at path '" + std::string(path) + "'";
    return o;
}

TemplateRef WorldPaths::loadTemplate(std::string_view, std::string& error) const {
    error = "templates cannot be passed to " + caller_;
    return nullptr;
}

} // namespace vorgo
