// The game's two fonts: "ui" for labels and "title" for headings, each DejaVu Sans
// (Latin, Cyrillic) falling back to Noto Sans CJK SC (Chinese).
#pragma once

#include "engine/text/font_library.h"

namespace vorgo {

struct UiFonts {
    const Font* ui = nullptr;
    const Font* title = nullptr;  // bold where the bold faces are installed, else as ui
};

// Fails, saying which package to install, when DejaVu Sans or Noto Sans CJK SC is missing.
FontResult<UiFonts> loadUiFonts(FontLibrary& library);

}  // namespace vorgo
