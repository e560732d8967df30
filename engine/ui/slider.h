// A horizontal slider: a press or drag on its rect sets the value from the pointer's x.
// Listeners hear of changes only: setting the same value again is silent.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/listeners.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_call.h"

namespace vorgo {

class Slider : public Component, public PointerHandler {
public:
    float minValue = 0, maxValue = 1, value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    std::vector<UiCall> onValueChanged;   // a binding without "arg" gets the new value

    // Clamps (and rounds when wholeNumbers); notifies only on change.
    void setValue(float v);
    void SetValue(float v) { setValue(v); }
    void setValueWithoutNotify(float v) { value = constrain(v); }
    // 0..1 along the range.
    float normalizedValue() const;

    void addListener(std::function<void(float)> fn) { listeners_.add(std::move(fn)); }
    void addListener(const Component& owner, std::function<void(float)> fn) { listeners_.add(std::move(fn), &owner); }
    void removeAllListeners() { listeners_.clear(); }

    void onCreate() override { value = constrain(value); }
    void onPointerDown(const PointerData& p) override { fromPointer(p); }
    void onDrag(const PointerData& p) override { fromPointer(p); }

private:
    float constrain(float v) const;
    void fromPointer(const PointerData& p);

    Listeners<float> listeners_;
};

} // namespace vorgo
