/*
 * Each frame the slider's value is snapped to a step and written to the live settings, and the
 * label follows. Saving waits until the component is deactivated or removed.
 */
#include "game/flow/RenderScaleSetting.h"

#include <cmath>
#include <string>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/ui/slider.h"

namespace vorgo {

namespace {
constexpr float kMin = 0.5f, kStep = 0.05f;

// Steps are counted from kMin: 0.77 lies 5.4 steps up, rounds to 5 and gives 0.75.
float snapped(float v) { return clamp(kMin + std::round((v - kMin) / kStep) * kStep, kMin, 1.0f); }

Slider* sliderOf(const ObjectRef& ref) {
    GameObject* o = ref.get();
    return o ? o->getComponent<Slider>() : nullptr;
}
} // namespace

void RenderScaleSetting::onStart() {
    if (Slider* s = sliderOf(ScaleSlider)) s->setValueWithoutNotify(snapped(world().services().settings.renderScale));
}

void RenderScaleSetting::onFrame() {
    Slider* s = sliderOf(ScaleSlider);
    if (!s) return;
    const float v = snapped(s->value);
    float& current = world().services().settings.renderScale;
    if (std::fabs(v - current) > 1e-4f) {
        current = v;
        changed_ = true;
    }
    // shown_ starts at -1, outside the slider's range, so the first frame always writes the label.
    if (v != shown_) {
        shown_ = v;
        if (Text* t = ScaleValue.get()) t->text = std::to_string(int(std::lround(v * 100))) + " %";
    }
}

void RenderScaleSetting::keep() {
    if (!changed_) return;
    // Cleared before saving, so a removal that follows a deactivation does not save the same
    // change twice.
    changed_ = false;
    if (Platform* p = world().services().platform) p->saveOption("renderScale", world().services().settings.renderScale);
}

void RenderScaleSetting::onDeactivate() { keep(); }
void RenderScaleSetting::onRemove() { keep(); }

namespace {
const Registration reg = registerComponent<RenderScaleSetting>("RenderScaleSetting", [](auto& t) {
    t.field("ScaleSlider", &RenderScaleSetting::ScaleSlider);
    t.field("ScaleValue", &RenderScaleSetting::ScaleValue);
});
} // namespace

} // namespace vorgo
