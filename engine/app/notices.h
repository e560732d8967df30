// The words of the engine's on-screen notices (engine/core/log.h), in the game's eight
// languages.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace vorgo {

// `language` is an ISO 639-1 code ("ru"); any other falls back to English.
std::string noticeText(Notice notice, std::string_view language);

} // namespace vorgo
