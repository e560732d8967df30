/*
 * Reads, writes and calls component members by name, with JSON as the value format. setField,
 * getField and callOp look the name up in the component's TypeInfo and run the closure stored
 * there; for a plain field, that closure ends in a FieldCodec. The codec setters here check the
 * whole value before they assign, so a returned Error means the target is unchanged. TypeRegistry
 * owns the type records and makes components that point back to them.
 */
#include "engine/core/reflect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/world.h"

namespace vorgo {

// The first match wins, so a field registered before inherit() hides an inherited one of the same
// name. The pointer leads into the vector and is good only while that is not changed.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

// Built on first use, so registrations run by static initialisers in other source files work in
// whatever order those files start.
TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

// Matches the exact type only; a derived type that is not registered does not fall back to its
// base.
const TypeInfo* TypeRegistry::find(std::type_index t) const {
    for (auto& i : types_)
        if (i->cpp == t) return i.get();
    return nullptr;
}

// Each record has its own allocation, so pointers handed out earlier stay valid when the vector
// grows. Names are not compared: with duplicates, find() returns the earlier record.
const TypeInfo* TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
    types_.push_back(std::move(info));
    return types_.back().get();
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

std::unique_ptr<Component> TypeRegistry::create(const TypeInfo& info) const {
    // Abstract types and those without a default constructor are registered with no create
    // function, and calling an empty std::function would throw.
    if (!info.create) return nullptr;
    auto c = info.create();
    // Ties the component to its record, from which the by-name functions below get its fields and
    // operations.
    c->type_ = &info;
    return c;
}

// The fallback wording keeps an error message readable when the type is not registered.
std::string componentTypeName(std::type_index t) {
    const TypeInfo* i = TypeRegistry::instance().find(t);
    return i ? i->name : std::string("component of the required type");
}

// Precision is judged as a float even though v is a double: 0.1f widened to 0.10000000149 prints
// as "0.1", because six digits already read back as the same float. Nine digits are enough for any
// float.
std::string formatFloat(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    // Shortest of a few precisions that reads back as the same float.
    for (int p = 6; p <= 9; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, v);
        if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(v)) break;
    }
    std::string s = buf;
    // Marks whole values as floats: 3 prints as "3.0", while "1e+20" has an exponent and stays as
    // it is.
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

std::string formatValue(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer: return std::to_string(v.get<int64_t>());
    case Json::value_t::number_unsigned: return std::to_string(v.get<uint64_t>());
    case Json::value_t::number_float: return formatFloat(v.get<double>());
    case Json::value_t::string: return v.get<std::string>();
    case Json::value_t::array: {
        std::string s;
        for (size_t i = 0; i < v.size(); ++i) {
            // The separator depends on the entry that follows: [1, 2, 3] gives "1 2 3", and [[1,
            // 2], [3, 4]] gives "1 2, 3 4".
            if (i) s += v[i].is_array() || v[i].is_object() ? ", " : " ";
            s += formatValue(v[i]);
        }
        return s;
    }
    default: return v.dump();
    }
}

std::string describeJson(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "the integer " + v.dump();
    case Json::value_t::number_float: return "the number " + v.dump();
    // dump() adds quotes and escapes, so an empty string or stray spaces show up in the message.
    case Json::value_t::string: return "the string " + v.dump();
    case Json::value_t::array: return "a list of " + std::to_string(v.size());
    case Json::value_t::object: return "an object";
    // The bytes are the number's original text, as packed by outOfRangeNumber: 1e999 reads "the
    // number 1e999, which is out of range".
    case Json::value_t::binary: {
        const auto& b = v.get_binary();
        return "the number " + std::string(b.begin(), b.end()) + ", which is out of range";
    }
    default: return "an unreadable value";
    }
}

// JSON text has no binary form, so this kind cannot be confused with a value parsed in the usual
// way.
Json outOfRangeNumber(const std::string& text) {
    return Json::binary(std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool isOutOfRangeNumber(const Json& v) { return v.is_binary(); }

bool fitsFloat(const Json& v) {
    // The type test comes first because get<double>() throws on a value that is not a number.
    return v.is_number() && std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

namespace {

// Out-of-range numbers and numbers beyond what a float holds, as a field's reason.
Error floatRange(const Json& j, double d) {
    if (isOutOfRangeNumber(j)) return describeJson(j);
    // The finite test is needed as well as the limit, since NaN fails every comparison and would
    // pass the second test.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return "the number " + j.dump() + " is out of range (at most 3.4e38 either way)";
    return {};
}

} // namespace

Error FieldCodec<int>::set(int& m, const Json& j, const BindContext&) {
    if (isOutOfRangeNumber(j)) return describeJson(j);
    // Must precede the signed read below: 18446744073709551615 would turn into -1 there and pass
    // the range check.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
        return "integer " + j.dump() + " is out of range";
    if (j.is_number_integer() || j.is_number_unsigned()) {
        int64_t v = j.get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return "integer " + j.dump() + " is out of range";
        m = static_cast<int>(v);
        return {};
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Whole floats such as 3.0 are accepted and 3.5 falls through to the error. The size is
        // tested before the cast because converting a double outside int's range is undefined.
        if (std::floor(d) == d && std::fabs(d) < 2147483647.0) {
            m = static_cast<int>(d);
            return {};
        }
    }
    return "expected an integer, got " + describeJson(j);
}

Error FieldCodec<float>::set(float& m, const Json& j, const BindContext&) {
    if (isOutOfRangeNumber(j)) return describeJson(j);
    if (!j.is_number()) return "expected a number, got " + describeJson(j);
    // Checked as a double, before narrowing, since the cast is undefined beyond float's range.
    if (auto e = floatRange(j, j.get<double>())) return e;
    m = static_cast<float>(j.get<double>());
    return {};
}

// Fills out[0] up to the list's length and leaves the rest alone, so out needs room for maxN and
// callers preset optional entries. A bad entry can leave out half written, which is why callers
// pass a local array and assign afterwards.
static Error readNumbers(const Json& j, size_t minN, size_t maxN, float* out, const char* kind) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN)
        return std::string("expected ") + kind + ", got " + describeJson(j);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return std::string("expected ") + kind + ", entry " + std::to_string(i) + " is " + describeJson(j[i]);
        if (auto e = floatRange(j[i], j[i].get<double>())) return "entry " + std::to_string(i) + ": " + *e;
        out[i] = static_cast<float>(j[i].get<double>());
    }
    return {};
}

Error FieldCodec<Vec2>::set(Vec2& m, const Json& j, const BindContext&) {
    float v[2];
    if (auto e = readNumbers(j, 2, 2, v, kind())) return e;
    m = {v[0], v[1]};
    return {};
}

Error FieldCodec<Vec3>::set(Vec3& m, const Json& j, const BindContext&) {
    float v[3];
    if (auto e = readNumbers(j, 3, 3, v, kind())) return e;
    m = {v[0], v[1], v[2]};
    return {};
}

Error FieldCodec<Quat>::set(Quat& m, const Json& j, const BindContext&) {
    float v[4];
    if (auto e = readNumbers(j, 3, 4, v, kind())) return e;
    // The length picks the meaning: [0, 90, 0] is Euler degrees, four numbers are a quaternion.
    // With three, v[3] is unset and is not read.
    m = j.size() == 3 ? Quat::euler(v[0], v[1], v[2]) : Quat{v[0], v[1], v[2], v[3]}.normalized();
    return {};
}

Error FieldCodec<Color>::set(Color& m, const Json& j, const BindContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r, g, b, a = 255;
        // The length is tested too, because sscanf alone would accept short digit pairs or
        // trailing text. "#ff8000" gives 1, 0.502, 0 and the preset alpha of 255.
        bool ok = s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
        ok = ok || (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
        if (!ok) return std::string("expected ") + kind() + ", got " + describeJson(j);
        m = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return {};
    }
    // Alpha keeps this 1 when the list has three entries. Values above 1 are not clamped.
    float v[4] = {1, 1, 1, 1};
    if (auto e = readNumbers(j, 3, 4, v, kind())) return e;
    m = {v[0], v[1], v[2], v[3]};
    return {};
}

// An object that has been freed reads as null, just like a reference that was never set.
Json FieldCodec<ObjectRef>::get(const ObjectRef& r) {
    GameObject* o = r.get();
    return o ? Json(o->path()) : Json(nullptr);
}

Error FieldCodec<ObjectRef>::set(ObjectRef& m, const Json& j, const BindContext& ctx) {
    if (j.is_null()) {
        m = ObjectRef();
        return {};
    }
    if (!j.is_string()) return std::string("expected ") + kind() + ", got " + describeJson(j);
    std::string err;
    GameObject* o = ctx.resolveObject(j.get<std::string>(), err);
    // The resolver's own reason is preferred; the general message covers a resolver that gave
    // none.
    if (!o) return err.empty() ? "no object at path '" + j.get<std::string>() + "'" : err;
    m = ObjectRef(o);
    return {};
}

Error FieldCodec<TemplateRef>::set(TemplateRef& m, const Json& j, const BindContext& ctx) {
    if (j.is_null()) {
        m.reset();
        return {};
    }
    if (!j.is_string()) return std::string("expected ") + kind() + ", got " + describeJson(j);
    std::string err;
    TemplateRef t = ctx.loadTemplate(j.get<std::string>(), err);
    if (!t) return err.empty() ? "cannot load template '" + j.get<std::string>() + "'" : err;
    m = std::move(t);
    return {};
}

Error setField(Component& c, std::string_view field, const Json& value, const BindContext& ctx) {
    // Handled ahead of the type's table, so it works without type info and takes precedence over a
    // registered field of that name.
    if (field == "enabled") {
        if (!value.is_boolean()) return "expected true or false, got " + describeJson(value);
        c.setEnabled(value.get<bool>());
        return {};
    }
    const FieldInfo* f = c.type() ? c.type()->field(field) : nullptr;
    if (!f) return "unknown field '" + std::string(field) + "' of " + c.typeName();
    // The closure casts c to the registered type without a check, so f must come from c's own type
    // record.
    return f->set(c, value, ctx);
}

// No value means an unknown field; a JSON null is a real result, such as an empty reference.
std::optional<Json> getField(const Component& c, std::string_view field) {
    if (field == "enabled") return Json(c.enabled());
    const FieldInfo* f = c.type() ? c.type()->field(field) : nullptr;
    if (!f) return std::nullopt;
    return f->get(c);
}

Error callOp(Component& c, std::string_view op, const Json& arg, const BindContext& ctx) {
    const OpInfo* o = c.type() ? c.type()->op(op) : nullptr;
    if (!o) return "unknown operation '" + std::string(op) + "' of " + c.typeName();
    // Null stands for "no argument" here, so an operation that takes an object cannot be given
    // null through this function.
    if (o->arg.empty() && !arg.is_null()) return "operation '" + std::string(op) + "' takes no argument";
    if (!o->arg.empty() && arg.is_null()) return "operation '" + std::string(op) + "' needs " + o->arg + " argument";
    return o->call(c, arg, ctx);
}

// Returns null for a type that cannot be created. The steps come from the record because the
// concrete type is not known at compile time.
Component* addComponentByType(GameObject& o, const TypeInfo& type) {
    auto c = TypeRegistry::instance().create(type);
    if (!c) return nullptr;
    return o.addComponent(std::move(c), type.steps);
}

} // namespace vorgo
