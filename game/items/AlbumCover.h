// On the album: while its panel is open, the canvases that draw below the album's own are
// not drawn (nor clicked), so that no line, hint or button of the level shows over the
// viewer, a camera, which every canvas would cover. Closed, they come back as they were.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class Canvas;

class AlbumCover : public Component {
public:
    ObjectRef Panel;                // the album panel
    ComponentRef<Canvas> OwnCanvas; // the album's canvas

    void onFrame() override;
    void onDeactivate() override;

private:
    void uncover();
    std::vector<ComponentRef<Canvas>> covered_;
};

} // namespace vorgo
