// A button's way to close a message.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class MessageOff : public Component {
public:
    ObjectRef Message;

    void messageOff();
};

} // namespace vorgo
