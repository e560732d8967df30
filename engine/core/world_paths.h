// Binding at run time (a button's call, an animation event): object arguments are
// paths from the roots of the world; templates cannot be passed.
#pragma once

#include <string>

#include "engine/core/reflect.h"

namespace vorgo {

class World;

class WorldPaths : public BindContext {
public:
    // `caller` names who refuses templates in the message ("a UI call").
    WorldPaths(World& world, std::string caller) : world_(world), caller_(std::move(caller)) {}
    GameObject* resolveObject(std::string_view path, std::string& error) const override;
    TemplateRef loadTemplate(std::string_view path, std::string& error) const override;

private:
    World& world_;
    std::string caller_;
};

} // namespace vorgo
