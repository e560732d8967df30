// Names objects and their values from the command line and input scripts.
//   UI/Menu/NewGame      a path of names from a root object
//   tag:TAG              the first active object with that tag (else an inactive one)
//   name:NAME            the first object of that name anywhere
//   with:Component       the first object carrying that component
// A value path is SELECTOR:WHAT, where WHAT is position, rotation (Euler degrees),
// forward, active, or Component.field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

GameObject* selectObject(World& world, std::string_view selector);

struct ValuePath {
    std::string selector;
    std::string what;        // "position", ..., or "Component.field" / "Component.Operation"
};
// Splits at the last ':'; nullopt when there is none or a side is empty.
std::optional<ValuePath> parseValuePath(std::string_view path);

// Resolves object arguments and references by selector.
class SelectorContext : public BindContext {
public:
    explicit SelectorContext(World& w) : world_(w) {}
    GameObject* resolveObject(std::string_view path, std::string& error) const override;
    TemplateRef loadTemplate(std::string_view path, std::string& error) const override;
    std::filesystem::path contentDir() const override;
    std::shared_ptr<const void> sharedFile(const std::string& key,
                                           const std::function<std::shared_ptr<const void>()>& read) const override;

private:
    World& world_;
};

// "SELECTOR:WHAT=value", or "SELECTOR=missing" when no object matches, or "SELECTOR:WHAT=missing" when the
// component or field is not there.
std::string printValue(World& world, const ValuePath& path);
// Sets a value; returns the reason when it cannot.
Error setValue(World& world, const ValuePath& path, const nlohmann::json& value);
Error callOperation(World& world, const ValuePath& path, const nlohmann::json& arg);

} // namespace vorgo
