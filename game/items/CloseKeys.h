// Lets keys work a close control on a keyboard: on the object of a Button (the close
// control of a reading panel), a press of one of Keys clicks it, so a note read with
// the mouse captured closes with E or Escape without freeing the mouse first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace vorgo {

class CloseKeys : public Component {
public:
    std::vector<std::string> Keys{"E", "Escape"};

    void onActivate() override;
    void onLateFrame() override;

private:
    // The key that opened the panel in this frame must not close it again; after the
    // frame steps, so a use action polling the same key has had its turn.
    uint64_t shownAt_ = 0;
};

} // namespace vorgo
