// Reads a small settings object of a utility from scene data: {"Name": value, ...}.
// Names not listed are refused, so a misspelt setting is reported, not ignored.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/reflect.h"

namespace vorgo::settings {

template <class M>
std::pair<const char*, M*> entry(const char* name, M& member) {
    return {name, &member};
}

template <class... M>
Error bind(const Json& j, const BindContext& ctx, std::pair<const char*, M*>... entries) {
    if (!j.is_object()) return std::string("expected an object of settings, got ") + describeJson(j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        Error err;
        auto one = [&](auto e) {
            if (known || it.key() != e.first) return;
            known = true;
            using T = std::remove_pointer_t<decltype(e.second)>;
            err = FieldCodec<T>::set(*e.second, it.value(), ctx);
        };
        (one(entries), ...);
        if (!known) return "unknown setting '" + it.key() + "'";
        if (err) return "'" + it.key() + "': " + *err;
    }
    return {};
}

} // namespace vorgo::settings
