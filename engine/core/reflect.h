// Component types register their name, fields and public operations here, each in its
// own source file:
//
//   namespace {
//   const vorgo::Registration reg = vorgo::registerComponent<Hints>("Hints", [](auto& t) {
//       t.field("HintTime", &Hints::HintTime);
//       t.op("StartHint", &Hints::StartHint);
//   });
//   }
//
// Fields are read and written as JSON values, which is also the scene file format:
// bool, integer, float, string, vector [x,y,z], quaternion (Euler degrees [x,y,z] or
// [x,y,z,w]), colour ([r,g,b(,a)] or "#rrggbb(aa)"), object reference (path string or
// null), component reference (path of the object that carries it), template reference
// (template file), enums (by name or number), and arrays of these.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/services.h"

namespace vorgo {

using Json = nlohmann::json;
using Error = std::optional<std::string>; // empty: fine; else the reason

// What binding needs from the loader: references by path and templates by file.
class BindContext {
public:
    virtual ~BindContext() = default;
    virtual GameObject* resolveObject(std::string_view path, std::string& error) const = 0;
    virtual TemplateRef loadTemplate(std::string_view path, std::string& error) const = 0;
    // The folder that files named in fields (animation controllers) are relative to;
    // empty where binding has no content folder.
    virtual std::filesystem::path contentDir() const { return {}; }
    // A file read while binding, kept by the loader so that it is read once per run
    // (every door shares one controller). `read` makes it on first use; null is not kept.
    virtual std::shared_ptr<const void> sharedFile(const std::string& key,
                                                   const std::function<std::shared_ptr<const void>()>& read) const {
        (void)key;
        return read();
    }
};

struct FieldInfo {
    std::string name;
    std::string kind;   // as said in messages: "a number", "a list of 3 numbers", ...
    std::function<Json(const Component&)> get;
    std::function<Error(Component&, const Json&, const BindContext&)> set;
};

struct OpInfo {
    std::string name;
    std::string arg;    // "", "int", "float", "bool", "string", "object"
    std::function<Error(Component&, const Json&, const BindContext&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index cpp{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    uint8_t steps = kStepAll;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index t) const;
    const TypeInfo* add(std::unique_ptr<TypeInfo> info);
    std::vector<const TypeInfo*> all() const;
    // Makes a component of a registered type, with its type info set.
    std::unique_ptr<Component> create(const TypeInfo& info) const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

// Formats a field value the way the command line prints it: vectors as "x y z",
// booleans as true/false, floats shortest.
std::string formatValue(const Json& v);
std::string formatFloat(double v);
// "a number", "true or false", ...: what a JSON value is, for messages.
std::string describeJson(const Json& v);

// A number in a file too large for a double (1e999). The JSON reader keeps it as a value of
// its own, never a number, so that every reader that wants a number refuses it by type and
// the message can name the field; describeJson shows it as written.
Json outOfRangeNumber(const std::string& text);
bool isOutOfRangeNumber(const Json& v);
// A number that a float holds (1e300 is a number, but not one of these).
bool fitsFloat(const Json& v);

// ---- codecs: one per field type ----

template <class M, class Enable = void>
struct FieldCodec; // left undefined: a field type without a codec does not compile

template <>
struct FieldCodec<bool> {
    static const char* kind() { return "true or false"; }
    static Json get(const bool& v) { return v; }
    static Error set(bool& m, const Json& j, const BindContext&) {
        if (!j.is_boolean()) return std::string("expected true or false, got ") + describeJson(j);
        m = j.get<bool>();
        return {};
    }
};

template <>
struct FieldCodec<int> {
    static const char* kind() { return "an integer"; }
    static Json get(const int& v) { return v; }
    static Error set(int& m, const Json& j, const BindContext&);
};

template <>
struct FieldCodec<float> {
    static const char* kind() { return "a number"; }
    static Json get(const float& v) { return static_cast<double>(v); }
    static Error set(float& m, const Json& j, const BindContext&);
};

template <>
struct FieldCodec<std::string> {
    static const char* kind() { return "a string"; }
    static Json get(const std::string& v) { return v; }
    static Error set(std::string& m, const Json& j, const BindContext&) {
        if (!j.is_string()) return std::string("expected a string, got ") + describeJson(j);
        m = j.get<std::string>();
        return {};
    }
};

template <>
struct FieldCodec<Vec2> {
    static const char* kind() { return "a list of 2 numbers"; }
    static Json get(const Vec2& v) { return Json::array({v.x, v.y}); }
    static Error set(Vec2& m, const Json& j, const BindContext&);
};

template <>
struct FieldCodec<Vec3> {
    static const char* kind() { return "a list of 3 numbers"; }
    static Json get(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static Error set(Vec3& m, const Json& j, const BindContext&);
};

template <>
struct FieldCodec<Quat> {
    static const char* kind() { return "Euler angles [x, y, z] or a quaternion [x, y, z, w]"; }
    static Json get(const Quat& q) {
        Vec3 e = q.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
    static Error set(Quat& m, const Json& j, const BindContext&);
};

template <>
struct FieldCodec<Color> {
    static const char* kind() { return "a colour [r, g, b, a] or \"#rrggbb\""; }
    static Json get(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static Error set(Color& m, const Json& j, const BindContext&);
};

template <>
struct FieldCodec<ObjectRef> {
    static const char* kind() { return "an object path or null"; }
    static Json get(const ObjectRef& r);
    static Error set(ObjectRef& m, const Json& j, const BindContext& ctx);
};

template <>
struct FieldCodec<TemplateRef> {
    static const char* kind() { return "a template file"; }
    static Json get(const TemplateRef& t) { return t ? Json(t->path()) : Json(nullptr); }
    static Error set(TemplateRef& m, const Json& j, const BindContext& ctx);
};

std::string componentTypeName(std::type_index t);

template <class U>
struct FieldCodec<ComponentRef<U>> {
    static const char* kind() { return "the path of an object with the component"; }
    static Json get(const ComponentRef<U>& r) {
        U* c = r.get();
        return c ? Json(c->gameObject().path()) : Json(nullptr);
    }
    static Error set(ComponentRef<U>& m, const Json& j, const BindContext& ctx) {
        if (j.is_null()) {
            m = ComponentRef<U>();
            return {};
        }
        ObjectRef o;
        if (auto e = FieldCodec<ObjectRef>::set(o, j, ctx)) return e;
        U* c = o->template getComponent<U>();
        if (!c) return "object '" + j.get<std::string>() + "' has no " + componentTypeName(typeid(U));
        m = ComponentRef<U>(c);
        return {};
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* kind() { return "an enum value"; }
    static Json get(const E& v) { return static_cast<int>(v); }
    static Error set(E& m, const Json& j, const BindContext& ctx) {
        int i = 0;
        if (auto e = FieldCodec<int>::set(i, j, ctx)) return e;
        m = static_cast<E>(i);
        return {};
    }
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static std::string kindText() { return std::string("a list of ") + FieldCodec<X>::kind(); }
    static const char* kind() {
        static const std::string k = kindText();
        return k.c_str();
    }
    static Json get(const std::vector<X>& v) {
        Json a = Json::array();
        for (const auto& x : v) a.push_back(FieldCodec<X>::get(x));
        return a;
    }
    static Error set(std::vector<X>& m, const Json& j, const BindContext& ctx) {
        if (!j.is_array()) return std::string("expected a list, got ") + describeJson(j);
        std::vector<X> out(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (auto e = FieldCodec<X>::set(out[i], j[i], ctx)) return "entry " + std::to_string(i) + ": " + *e;
        m = std::move(out);
        return {};
    }
};

// ---- registration ----

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<M>::kind();
        f.get = [member](const Component& c) { return FieldCodec<M>::get(static_cast<const T&>(c).*member); };
        f.set = [member](Component& c, const Json& j, const BindContext& ctx) {
            return FieldCodec<M>::set(static_cast<T&>(c).*member, j, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through the component's accessors (the setter may clamp).
    template <class M>
    TypeBuilder& property(std::string name, M (T::*getter)() const, void (T::*setter)(M)) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<M>::kind();
        f.get = [getter](const Component& c) { return FieldCodec<M>::get((static_cast<const T&>(c).*getter)()); };
        f.set = [setter](Component& c, const Json& j, const BindContext& ctx) -> Error {
            M v{};
            if (auto e = FieldCodec<M>::set(v, j, ctx)) return e;
            (static_cast<T&>(c).*setter)(std::move(v));
            return {};
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // An enum field read and written by name.
    template <class E>
    TypeBuilder& enumField(std::string name, E T::*member, std::vector<std::pair<std::string, E>> names) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = "one of";
        for (auto& [n, v] : names) f.kind += " \"" + n + "\"";
        f.get = [member, names](const Component& c) {
            E v = static_cast<const T&>(c).*member;
            for (auto& [n, e] : names)
                if (e == v) return Json(n);
            return Json(static_cast<int>(v));
        };
        f.set = [member, names, kind = f.kind](Component& c, const Json& j, const BindContext&) -> Error {
            if (j.is_string()) {
                for (auto& [n, e] : names)
                    if (n == j.get<std::string>()) {
                        static_cast<T&>(c).*member = e;
                        return {};
                    }
            } else if (j.is_number_integer()) {
                static_cast<T&>(c).*member = static_cast<E>(j.get<int>());
                return {};
            }
            return "expected " + kind + ", got " + describeJson(j);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A value computed by a getter: readable by name (prints, tools), never set from a scene.
    template <class V>
    TypeBuilder& property(std::string name, V (T::*getter)() const) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<V>::kind();
        f.get = [getter](const Component& c) { return FieldCodec<V>::get((static_cast<const T&>(c).*getter)()); };
        f.set = [](Component&, const Json&, const BindContext&) -> Error { return std::string("is read-only"); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Fields and operations of a registered base type.
    template <class B>
    TypeBuilder& inherit() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo* base = TypeRegistry::instance().find(typeid(B));
        if (base) {
            for (auto& f : base->fields) info_.fields.push_back(f);
            for (auto& o : base->ops) info_.ops.push_back(o);
        }
        return *this;
    }

    TypeBuilder& op(std::string name, void (T::*fn)()) {
        return addOp(std::move(name), "", [fn](Component& c, const Json&, const BindContext&) -> Error {
            (static_cast<T&>(c).*fn)();
            return {};
        });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(int)) { return typedOp<int>(std::move(name), "int", fn); }
    TypeBuilder& op(std::string name, void (T::*fn)(float)) { return typedOp<float>(std::move(name), "float", fn); }
    TypeBuilder& op(std::string name, void (T::*fn)(bool)) { return typedOp<bool>(std::move(name), "bool", fn); }
    TypeBuilder& op(std::string name, void (T::*fn)(std::string)) {
        return typedOp<std::string>(std::move(name), "string", fn);
    }
    TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
        return addOp(std::move(name), "string", [fn](Component& c, const Json& j, const BindContext& ctx) -> Error {
            std::string v;
            if (auto e = FieldCodec<std::string>::set(v, j, ctx)) return e;
            (static_cast<T&>(c).*fn)(v);
            return {};
        });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(GameObject*)) {
        return addOp(std::move(name), "object", [fn](Component& c, const Json& j, const BindContext& ctx) -> Error {
            ObjectRef r;
            if (auto e = FieldCodec<ObjectRef>::set(r, j, ctx)) return e;
            (static_cast<T&>(c).*fn)(r.get());
            return {};
        });
    }

private:
    template <class A, class Fn>
    TypeBuilder& typedOp(std::string name, const char* arg, Fn fn) {
        return addOp(std::move(name), arg, [fn](Component& c, const Json& j, const BindContext& ctx) -> Error {
            A v{};
            if (auto e = FieldCodec<A>::set(v, j, ctx)) return e;
            (static_cast<T&>(c).*fn)(v);
            return {};
        });
    }
    template <class Fn>
    TypeBuilder& addOp(std::string name, const char* arg, Fn call) {
        OpInfo o;
        o.name = std::move(name);
        o.arg = arg;
        o.call = std::move(call);
        info_.ops.push_back(std::move(o));
        return *this;
    }

    TypeInfo& info_;
};

struct Registration {
    const TypeInfo* info = nullptr;
};

template <class T, class Fn>
Registration registerComponent(std::string name, Fn describe) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cpp = typeid(T);
    info->steps = stepFlagsOf<T>() | eventFlagsOf<T>() | stayFlagsOf<T>();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    TypeBuilder<T> b(*info);
    describe(b);
    return Registration{TypeRegistry::instance().add(std::move(info))};
}

// Reads or writes a field, or calls an operation, on a component by name.
Error setField(Component& c, std::string_view field, const Json& value, const BindContext& ctx);
std::optional<Json> getField(const Component& c, std::string_view field);
Error callOp(Component& c, std::string_view op, const Json& arg, const BindContext& ctx);

// Adds a component of a registered type to an object (and runs its lifecycle if live).
Component* addComponentByType(GameObject& o, const TypeInfo& type);
template <class T>
T* addRegistered(GameObject& o) {
    const TypeInfo* t = TypeRegistry::instance().find(typeid(T));
    if (!t) return o.addComponent<T>();
    return static_cast<T*>(addComponentByType(o, *t));
}

} // namespace vorgo
