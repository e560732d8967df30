// A scene binding from a UI element to a public operation of a component:
//   {"target": "Path/To/Obj", "call": "Component.Operation", "arg": <optional>}
// Checked when the scene binds (target exists and has the component, the operation
// exists, the argument fits). "GameObject.SetActive" with a bool shows or hides the target.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace vorgo {

class World;

struct UiCall {
    ObjectRef target;
    std::string call;     // "Component.Operation"
    nlohmann::json arg;   // null: none
};

template <>
struct FieldCodec<UiCall> {
    static const char* kind() { return "a call {\"target\": path, \"call\": \"Component.Operation\", \"arg\": value}"; }
    static Json get(const UiCall& c);
    static Error set(UiCall& m, const Json& j, const BindContext& ctx);
};

// Calls the operation by name; problems go to world.log().diag(...).
void invoke(const UiCall& call, World& world);
// As above; a binding without an argument to an operation that takes one gets `value`
// (a slider passes its new value).
void invoke(const UiCall& call, World& world, const Json& value);

} // namespace vorgo
