/*
 * Only registers Image's fields by name, during static initialisation, so nothing here needs to be
 * called.
 */
#include "engine/ui/image.h"

#include "engine/core/reflect.h"

namespace vorgo {
namespace {
const Registration reg = registerComponent<Image>("Image", [](auto& t) {
    t.field("color", &Image::color);
    t.field("texture", &Image::texture);
    t.field("raycastTarget", &Image::raycastTarget);
});
}
} // namespace vorgo
