/*
 * Reads, writes and runs bindings that name an operation as text. The codec's set checks a binding
 * in full while the scene binds, and get writes the same keys back. invoke resolves target,
 * component and operation again on each call, because the scene may have changed since. Bind
 * errors are returned to the caller; run-time ones go to the world's log.
 */
#include "engine/ui/ui_call.h"

#include <string_view>

#include "engine/core/world.h"
#include "engine/core/world_paths.h"

namespace vorgo {

namespace {

constexpr std::string_view kSetActive = "GameObject.SetActive";

struct Split {
    std::string_view type, op;
};

// Cuts at the first dot: "Slider.SetValue" gives "Slider" and "SetValue", while "Slider",
// ".SetValue" and "Slider." give nothing. The views point into the caller's string, which must
// outlive them.
std::optional<Split> splitCall(std::string_view call) {
    size_t dot = call.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == call.size()) return std::nullopt;
    return Split{call.substr(0, dot), call.substr(dot + 1)};
}

// Whether a bound argument fits what the operation takes.
Error checkArg(std::string_view argKind, const Json& arg, const BindContext& ctx) {
    if (arg.is_null()) return {};   // none, or the element's own value at run time
    if (argKind.empty()) return std::string("the operation takes no argument");
    if (argKind == "int") {
        // Read into a throwaway variable, here and below, to reuse the field codec's own rules and
        // messages.
        int v = 0;
        return FieldCodec<int>::set(v, arg, ctx);
    }
    if (argKind == "float") {
        float v = 0;
        return FieldCodec<float>::set(v, arg, ctx);
    }
    if (argKind == "bool") {
        bool v = false;
        return FieldCodec<bool>::set(v, arg, ctx);
    }
    if (argKind == "string") {
        std::string v;
        return FieldCodec<std::string>::set(v, arg, ctx);
    }
    if (argKind == "object") {
        ObjectRef v;
        return FieldCodec<ObjectRef>::set(v, arg, ctx);
    }
    // Kinds not listed above are not checked at bind time.
    return {};
}

} // namespace

Json FieldCodec<UiCall>::get(const UiCall& c) {
    Json j = Json::object();
    j["target"] = FieldCodec<ObjectRef>::get(c.target);
    j["call"] = c.call;
    // Null is left out, and set reads a missing key as null, so the two agree.
    if (!c.arg.is_null()) j["arg"] = c.arg;
    return j;
}

Error FieldCodec<UiCall>::set(UiCall& m, const Json& j, const BindContext& ctx) {
    if (!j.is_object()) return std::string("expected ") + kind() + ", got " + describeJson(j);
    // Refusing unknown keys turns a misspelt "arg" into an error; otherwise the binding would
    // quietly run without its argument.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "call" && it.key() != "arg")
            return "unknown key '" + it.key() + "' in a call";
    if (!j.contains("target") || !j["target"].is_string()) return std::string("a call needs a \"target\" object path");
    if (!j.contains("call") || !j["call"].is_string()) return std::string("a call needs \"call\": \"Component.Operation\"");
    // Built aside and moved into m only after the last check, so a failed bind leaves the old
    // binding as it was.
    UiCall out;
    out.call = j["call"].get<std::string>();
    out.arg = j.contains("arg") ? j["arg"] : Json();
    if (auto e = FieldCodec<ObjectRef>::set(out.target, j["target"], ctx)) return e;

    auto split = splitCall(out.call);
    if (!split) return "call '" + out.call + "' is not of the form Component.Operation";
    // Matched before the registry lookup, since this call acts on the object itself and not on one
    // of its components.
    if (out.call == kSetActive) {
        // A missing argument fails here as well: unlike a component's operation, this one cannot
        // take the element's own value.
        if (!out.arg.is_boolean()) return std::string("GameObject.SetActive needs true or false as \"arg\"");
    } else {
        const TypeInfo* type = TypeRegistry::instance().find(split->type);
        if (!type) return "unknown component '" + std::string(split->type) + "' in call '" + out.call + "'";
        const OpInfo* op = type->op(split->op);
        if (!op) return "component " + type->name + " has no operation '" + std::string(split->op) + "'";
        if (!out.target->getComponentByTypeName(type->name))
            return "object '" + j["target"].get<std::string>() + "' has no " + type->name;
        if (auto e = checkArg(op->arg, out.arg, ctx)) return "call '" + out.call + "': " + *e;
    }
    m = std::move(out);
    return {};
}

void invoke(const UiCall& call, World& world) { invoke(call, world, Json()); }

void invoke(const UiCall& call, World& world, const Json& value) {
    auto fail = [&](const std::string& why) { world.log().diag("UI call '" + call.call + "': " + why); };
    GameObject* target = call.target.get();
    if (!target) return fail("the target object is gone");
    auto split = splitCall(call.call);
    if (!split) return fail("not of the form Component.Operation");
    if (call.call == kSetActive) {
        if (!call.arg.is_boolean()) return fail("needs true or false");
        target->setActive(call.arg.get<bool>());
        return;
    }
    // Like the scene bindings of the engine we follow: called whether or not the
    // component is enabled.
    Component* c = target->getComponentByTypeName(split->type);
    if (!c) return fail("'" + target->path() + "' has no " + std::string(split->type));
    Json arg = call.arg;
    // The binding's own argument wins. Only a null one is replaced, and only when the operation
    // declares an argument: a slider moved to 0.5 passes 0.5 to a "float" operation and null to
    // one that takes nothing.
    if (arg.is_null() && c->type()) {
        const OpInfo* op = c->type()->op(split->op);
        if (op && !op->arg.empty()) arg = value;
    }
    WorldPaths paths(world, "a UI call");
    if (auto e = callOp(*c, split->op, arg, paths)) fail("on '" + target->path() + "': " + *e);
}

} // namespace vorgo
