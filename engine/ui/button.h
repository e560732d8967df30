// A clickable element. A click runs the scene bindings in order, then the run-time
// listeners in the order added. The tint colours apply to the Image on the same object.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/listeners.h"
#include "engine/ui/ui_call.h"

namespace vorgo {

class Button : public Component {
public:
    bool interactable = true;
    std::vector<UiCall> onClick;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void addListener(std::function<void()> fn) { listeners_.add(std::move(fn)); }
    // A listener of a component: dropped once `owner` is removed.
    void addListener(const Component& owner, std::function<void()> fn) { listeners_.add(std::move(fn), &owner); }
    void removeAllListeners() { listeners_.clear(); }
    // Only while active, enabled and interactable.
    void click();
    void Click() { click(); }

    bool isPressed() const { return !pressedBy_.empty() && isActiveAndEnabled(); }
    bool isHovered() const { return hovered_ && isActiveAndEnabled(); }
    // The colour for the current state.
    Color currentTint() const;

    void onDeactivate() override;

private:
    friend class UiSystem;
    void press(int pointer);
    void release(int pointer);

    Listeners<> listeners_;
    std::vector<int> pressedBy_;   // pointer ids holding it down
    bool hovered_ = false;
};

} // namespace vorgo
