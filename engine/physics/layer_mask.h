// Layer masks as fields of components: a scene gives either the bits as one integer
// (-1 for every layer) or a list of layer numbers, [0, 8].
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/reflect.h"
#include "engine/physics/physics_types.h"

namespace vorgo {

using LayerMask = phys::LayerMask;

template <>
struct FieldCodec<LayerMask> {
    static const char* kind() { return "a layer mask (an integer or a list of layer numbers)"; }
    static Json get(const LayerMask& m) { return m; }
    static Error set(LayerMask& m, const Json& j, const BindContext&) {
        if (j.is_number_integer()) {
            int64_t v = j.get<int64_t>();
            if (v < INT32_MIN || v > int64_t(UINT32_MAX)) return "layer mask " + j.dump() + " is out of range";
            m = static_cast<LayerMask>(static_cast<uint32_t>(v));
            return {};
        }
        if (j.is_array()) {
            LayerMask out = 0;
            for (const Json& l : j) {
                if (!l.is_number_integer() || l.get<int64_t>() < 0 || l.get<int64_t>() >= phys::kLayerCount)
                    return "expected layer numbers from 0 to 31, got " + describeJson(l);
                out |= phys::layerBit(l.get<int>());
            }
            m = out;
            return {};
        }
        return std::string("expected ") + kind() + ", got " + describeJson(j);
    }
};

} // namespace vorgo
