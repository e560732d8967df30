/*
 * Registers Text and its fields by name, so that scene data can describe a label.
 */
#include "engine/ui/text.h"

#include "engine/core/reflect.h"

namespace vorgo {
namespace {
using A = Text::Align;
const Registration reg = registerComponent<Text>("Text", [](auto& t) {
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("color", &Text::color);
    // Data spells the alignment as one of these names, so Align may be reordered freely, but a
    // name changed here no longer matches data that uses it.
    t.enumField("alignment", &Text::alignment,
                {{"UpperLeft", A::UpperLeft}, {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
                 {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
                 {"LowerLeft", A::LowerLeft}, {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight}});
    t.field("bold", &Text::bold);
    t.field("raycastTarget", &Text::raycastTarget);
});
}
} // namespace vorgo
