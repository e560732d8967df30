#include "game/flow/Settings.h"

#include <charconv>

#include "engine/core/reflect.h"
#include "engine/ui/slider.h"

namespace vorgo {

namespace {
// Shortest text that reads back as the same float: 2.5 shows as "2.5", 3 as "3".
std::string plainNumber(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
} // namespace

void Settings::onFrame() {
    Text* label = CameraSens.get();
    GameObject* o = SensSlider.get();
    Slider* slider = o ? o->getComponent<Slider>() : nullptr;
    if (label && slider) label->text = plainNumber(slider->value);
}

namespace {
const Registration reg = registerComponent<Settings>("Settings", [](auto& t) {
    t.field("CameraSens", &Settings::CameraSens);
    t.field("SensSlider", &Settings::SensSlider);
});
} // namespace

} // namespace vorgo
