// Routes pointer events to UI elements. Registers itself with the world on construction
// and leaves it on destruction (so it must go before the world does).
//
// Draw order follows the hierarchy: later siblings and children are on top of earlier
// ones; canvases by sortingOrder, then scene order. A press goes to the top-most raycast
// target under the pointer (an Image, or a Text with raycastTarget), then bubbles up to the
// first object, itself included, with a Button, EventTrigger, Slider or PointerHandler;
// that object gets down, every move of that pointer as drag, and up. A Button there is
// clicked on up when the pointer is still over it. Each pointer id is independent.
// While the mouse is captured for looking (Input::cursor()), pointer 0 belongs to the
// view: elements neither get nor hover it, and a press it held is let go without a click.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/pointer.h"

namespace vorgo {

class Input;

class UiSystem : public WorldSystem {
public:
    UiSystem(World& world, Input& input);
    ~UiSystem() override;
    // Reached through the world, as the physics is.
    static UiSystem* of(const World& world) { return world.services().ui; }
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Pixels; 1280x720 until told. Canvases scale from it.
    void setScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // Routes this frame's Input::pointerEvents().
    void inputPhase() override;

    // A scripted click on a button object: true if a Button there was clicked.
    bool click(GameObject& object);
    // Top-most raycast target under the point, or null.
    GameObject* hitTest(Vec2 screenPos) const;
    // The object that would receive a press at the point: the hit, bubbled up.
    GameObject* handlerAt(Vec2 screenPos) const;
    // Every element (active object with a RectTransform under an enabled canvas), back
    // to front: what a renderer draws, in that order.
    std::vector<GameObject*> drawOrder() const;

    // A pointer that is pressed on an element, kept current while it moves.
    const PointerData* pointer(int id) const;
    // The object a pointer pressed, while it is held.
    GameObject* pressedObject(int id) const;
    // The mouse's hover target (bubbled like a press), if any.
    GameObject* hovered() const { return hovered_.get(); }

private:
    struct Press {
        ObjectRef target;
        PointerData data;
    };
    enum class Phase { Down, Drag, Up };

    void down(int id, Vec2 pos);
    void move(int id, Vec2 pos);
    void up(int id, Vec2 pos);
    void hover(Vec2 pos);
    // The captured mouse: its press ends without a click, its hover goes.
    void releaseMouse();
    void deliver(GameObject& target, Phase phase, const PointerData& p, bool over);

    World& world_;
    Input& input_;
    int width_ = 1280, height_ = 720;
    std::map<int, Press> presses_;
    ObjectRef hovered_;
};

} // namespace vorgo
