// Calls on components of other parts of the game by their registered names, for the few
// that the player rig reaches before their own code is in (a water camera, a keypad safe,
// action objects, collectables). Each does nothing when the component is not there.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/reflect.h"

namespace vorgo::by_name {

Component* component(const GameObject* object, std::string_view type);
// True when the operation ran.
bool call(Component* c, std::string_view op, const Json& arg = nullptr);
bool call(const GameObject* object, std::string_view type, std::string_view op, const Json& arg = nullptr);
std::optional<Json> get(const Component* c, std::string_view field);
bool set(Component* c, std::string_view field, const Json& value);

} // namespace vorgo::by_name
