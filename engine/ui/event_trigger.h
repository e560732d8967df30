// Pointer events of an element handed to scene bindings and run-time handlers:
// a pointer-down handler runs as soon as the finger goes down, not on release.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/listeners.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_call.h"

namespace vorgo {

class EventTrigger : public Component, public PointerHandler {
public:
    using Handler = std::function<void(const PointerData&)>;

    std::vector<UiCall> pointerDown, pointerUp;

    void addPointerDown(Handler fn) { down_.add(std::move(fn)); }
    void addPointerUp(Handler fn) { up_.add(std::move(fn)); }
    void addDrag(Handler fn) { drag_.add(std::move(fn)); }
    // Handlers of a component: dropped once `owner` is removed.
    void addPointerDown(const Component& owner, Handler fn) { down_.add(std::move(fn), &owner); }
    void addPointerUp(const Component& owner, Handler fn) { up_.add(std::move(fn), &owner); }
    void addDrag(const Component& owner, Handler fn) { drag_.add(std::move(fn), &owner); }
    void removeAllListeners();

    void onPointerDown(const PointerData& p) override;
    void onDrag(const PointerData& p) override;
    void onPointerUp(const PointerData& p) override;

private:
    Listeners<const PointerData&> down_, up_, drag_;
};

} // namespace vorgo
