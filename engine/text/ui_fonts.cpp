/*
 * Looks up the regular faces, which are required, and the bold ones, which are optional, then
 * builds two fonts that each list the Latin face before the Chinese one.
 */
#include "engine/text/ui_fonts.h"

namespace vorgo {

FontResult<UiFonts> loadUiFonts(FontLibrary& library) {
    using R = FontResult<UiFonts>;
    const FaceQuery latin{"DejaVu Sans", false, "fonts-dejavu-core"};
    const FaceQuery cjk{"Noto Sans CJK SC", false, "fonts-noto-cjk"};

    auto latinFace = library.findFace(latin);
    if (!latinFace) return R::fail(latinFace.error());
    auto cjkFace = library.findFace(cjk);
    if (!cjkFace) return R::fail(cjkFace.error());

    FaceQuery latinBold = latin, cjkBold = cjk;
    latinBold.bold = cjkBold.bold = true;
    auto latinBoldFace = library.findFace(latinBold);
    auto cjkBoldFace = library.findFace(cjkBold);

    UiFonts fonts;
    if (auto ui = library.addFont("ui", {latinFace.value(), cjkFace.value()})) {
        fonts.ui = ui.value();
    } else {
        return R::fail(ui.error());
    }
    // Each bold face is replaced on its own, so a system with only one of them installed gets a
    // title that mixes bold and regular.
    auto title = library.addFont("title", {latinBoldFace ? latinBoldFace.value() : latinFace.value(),
                                           cjkBoldFace ? cjkBoldFace.value() : cjkFace.value()});
    if (!title) return R::fail(title.error());
    fonts.title = title.value();
    return R::ok(fonts);
}

}  // namespace vorgo
