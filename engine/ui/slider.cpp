/*
 * Maps a pointer's x on the rect to a value and tells listeners when that value changes. Presses
 * and drags both come in through fromPointer, which hands over to setValue; that constrains,
 * compares, stores and then notifies. The registration at the end ties names to the members for
 * scene data.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"

namespace vorgo {

float Slider::constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    v = constrain(v);
    if (v == value) return;
    value = v;
    // Scene bindings run first, then code listeners. The loop runs on a copy, so a handler may
    // edit onValueChanged meanwhile.
    std::vector<UiCall> calls = onValueChanged;
    for (const UiCall& c : calls) invoke(c, world(), Json(static_cast<double>(v)));
    listeners_.call(v);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for a reversed range too: from 10 to 0, value 2 gives -8 / -10 = 0.8.
    return clamp((value - minValue) / (maxValue - minValue), 0, 1);
}

void Slider::fromPointer(const PointerData& p) {
    if (!interactable) return;
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    RectTransform::Rect r = rt->screenRect();
    if (r.width <= 0) return;
    float t = clamp((p.position.x - r.x) / r.width, 0, 1);
    setValue(lerp(minValue, maxValue, t));
}

namespace {
const Registration reg = registerComponent<Slider>("Slider", [](auto& t) {
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("value", &Slider::value);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("interactable", &Slider::interactable);
    t.field("onValueChanged", &Slider::onValueChanged);
    t.op("SetValue", &Slider::SetValue);
});
}

} // namespace vorgo
