/*
 * Works out which elements are on screen and which is on top at a point, and carries each
 * pointer's events there. inputPhase takes the events in order: down records a Press under the
 * pointer's id, move and up look it up, and deliver passes the phase to the object's components.
 * The target is fixed at the press, so drags and the release reach it even outside its rect.
 * Handlers may change the scene or call back in, so the press state is brought up to date before
 * they run.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vorgo {

namespace {

// Whether a button is interactable is not asked, so one that is not still takes the press and
// keeps it from its parents.
bool receivesPointers(const Component& c) {
    return dynamic_cast<const Button*>(&c) || dynamic_cast<const PointerHandler*>(&c);
}

bool isRaycastTarget(const GameObject& o) {
    if (auto* i = o.getComponent<Image>(); i && i->enabled() && i->raycastTarget) return true;
    if (auto* t = o.getComponent<Text>(); t && t->enabled() && t->raycastTarget) return true;
    return false;
}

// The first object from `o` upwards that takes pointer events.
GameObject* bubble(GameObject* o) {
    // The lookup by serial leaves out components that were removed but are still in the list.
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && o->componentBySerial(c->serial()) && receivesPointers(*c)) return o;
    return nullptr;
}

struct CanvasEntry {
    Canvas* canvas;
    int sceneOrder;
};

void collectCanvases(GameObject& o, std::vector<CanvasEntry>& out) {
    if (!o.activeSelf() || !o.isLive()) return;
    // A disabled canvas is not listed, yet the walk goes on, so enabled canvases below it still
    // are. An inactive object ends the walk for its whole branch.
    if (auto* c = o.getComponent<Canvas>(); c && c->enabled()) out.push_back({c, static_cast<int>(out.size())});
    for (GameObject* ch : o.children()) collectCanvases(*ch, out);
}

void collectElements(GameObject& o, const GameObject& canvasObject, std::vector<GameObject*>& out) {
    if (!o.activeSelf()) return;
    // A canvas below another is drawn on its own (and a disabled one hides its part).
    if (&o != &canvasObject && o.getComponent<Canvas>()) return;
    // Listed before its children, which therefore draw on top. An object without a RectTransform
    // is passed over, but its children are still visited.
    if (o.getComponent<RectTransform>()) out.push_back(&o);
    for (GameObject* ch : o.children()) collectElements(*ch, canvasObject, out);
}

} // namespace

UiSystem::UiSystem(World& world, Input& input) : world_(world), input_(input) {
    world_.addSystem(this);
    world_.services().ui = this;
}

UiSystem::~UiSystem() {
    // Cleared only while it still points here, so another UiSystem that has taken the slot since
    // keeps it.
    if (world_.services().ui == this) world_.services().ui = nullptr;
    world_.removeSystem(this);
}

void UiSystem::setScreenSize(int width, int height) {
    // Neither side is ever below one pixel, even if the window reports 0.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

std::vector<GameObject*> UiSystem::drawOrder() const {
    std::vector<CanvasEntry> canvases;
    for (GameObject* r : world_.roots()) collectCanvases(*r, canvases);
    // Must be stable: sorting orders 1, 0, 1 come out as second, first, third, which keeps equal
    // canvases in scene order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const CanvasEntry& a, const CanvasEntry& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
    std::vector<GameObject*> out;
    for (auto& e : canvases) {
        collectElements(e.canvas->gameObject(), e.canvas->gameObject(), out);
    }
    return out;
}

GameObject* UiSystem::hitTest(Vec2 p) const {
    std::vector<GameObject*> order = drawOrder();
    // Backwards, because what is drawn last is on top. The RectTransform needs no null check
    // below: collectElements lists only objects that have one.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        if (!isRaycastTarget(*o)) continue;
        if (o->getComponent<RectTransform>()->screenRect().contains(p)) return o;
    }
    return nullptr;
}

// Only the top-most hit bubbles. If nothing above it takes pointers the result is null, so a plain
// image blocks the buttons it covers.
GameObject* UiSystem::handlerAt(Vec2 p) const { return bubble(hitTest(p)); }

const PointerData* UiSystem::pointer(int id) const {
    auto it = presses_.find(id);
    return it == presses_.end() ? nullptr : &it->second.data;
}

GameObject* UiSystem::pressedObject(int id) const {
    auto it = presses_.find(id);
    return it == presses_.end() ? nullptr : it->second.target.get();
}

bool UiSystem::click(GameObject& object) {
    Button* b = object.getComponent<Button>();
    // No hit test is made, so a covered button can be clicked this way too.
    if (!b || !b->isActiveAndEnabled() || !b->interactable) return false;
    b->click();
    return true;
}

void UiSystem::inputPhase() {
    // A copy: a handler may feed the input (a scripted press) while we route.
    std::vector<PointerEvent> events = input_.pointerEvents();
    // Read once for the whole batch: a handler that captures the mouse midway takes effect at the
    // next inputPhase.
    bool captured = input_.cursor().captured();
    if (captured) releaseMouse();
    for (const PointerEvent& e : events) {
        if (captured && e.id == 0) continue;
        // Done before the event is routed, so hovered() is already current when handlers run.
        // Other pointer ids never hover.
        if (e.id == 0) hover(e.position);
        switch (e.kind) {
            case PointerEvent::Kind::Down: down(e.id, e.position); break;
            case PointerEvent::Kind::Move: move(e.id, e.position); break;
            case PointerEvent::Kind::Up: up(e.id, e.position); break;
        }
    }
}

void UiSystem::releaseMouse() {
    if (auto it = presses_.find(0); it != presses_.end()) {
        // Copied and erased before delivery, so a handler that changes presses_ cannot upset this
        // code, and pressedObject already answers null.
        Press old = it->second;
        presses_.erase(it);
        if (GameObject* t = old.target.get()) deliver(*t, Phase::Up, old.data, false);
    }
    if (GameObject* was = hovered_.get())
        for (Button* b : was->getComponents<Button>()) b->hovered_ = false;
    hovered_ = ObjectRef();
}

void UiSystem::down(int id, Vec2 pos) {
    // A press we never saw end (a lost window focus): end it first, without a click.
    if (presses_.count(id)) {
        Press old = presses_[id];
        presses_.erase(id);
        if (GameObject* t = old.target.get()) deliver(*t, Phase::Up, old.data, false);
    }
    // Looked up only now, since the handlers of the press just ended may have changed the scene.
    GameObject* target = handlerAt(pos);
    // A press on nothing leaves no entry, so its later moves and up are ignored even if it slides
    // onto an element.
    if (!target) return;
    PointerData p{id, pos, {}, pos};
    // Stored first, so that pointer and pressedObject already answer inside onPointerDown.
    presses_[id] = Press{target, p};
    deliver(*target, Phase::Down, p, true);
}

void UiSystem::move(int id, Vec2 pos) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    PointerData& d = it->second.data;
    // Measured from the previous event, not from the press: x going 10, 14, 15 gives deltas 4 and
    // 1.
    d.delta = pos - d.position;
    d.position = pos;
    // A copy goes out, because a handler may end the press and with it the entry that d refers to.
    PointerData p = d;
    if (GameObject* t = it->second.target.get()) deliver(*t, Phase::Drag, p, true);
}

void UiSystem::up(int id, Vec2 pos) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press press = it->second;
    presses_.erase(it);
    press.data.delta = pos - press.data.position;
    press.data.position = pos;
    GameObject* t = press.target.get();
    if (!t) return;
    // Asked before delivery, so what the up handlers change does not affect the click. An element
    // that now covers the target prevents it.
    bool over = handlerAt(pos) == t;
    deliver(*t, Phase::Up, press.data, over);
}

void UiSystem::hover(Vec2 pos) {
    GameObject* now = handlerAt(pos);
    GameObject* was = hovered_.get();
    // Compared after bubbling, so moving between two images inside one button changes nothing.
    if (now == was) return;
    if (was)
        for (Button* b : was->getComponents<Button>()) b->hovered_ = false;
    if (now)
        for (Button* b : now->getComponents<Button>()) b->hovered_ = true;
    hovered_ = ObjectRef(now);
}

void UiSystem::deliver(GameObject& target, Phase phase, const PointerData& p, bool over) {
    // A snapshot: handlers may add components; removed ones stay allocated to the frame's end.
    std::vector<Component*> comps;
    for (auto& c : target.components()) comps.push_back(c.get());
    std::vector<Button*> clicked;
    for (Component* c : comps) {
        if (!target.componentBySerial(c->serial())) continue;
        auto* b = dynamic_cast<Button*>(c);
        // Press state is ours to keep, even for a button that went away meanwhile.
        if (b && phase == Phase::Up) b->release(p.id);
        if (!c->isActiveAndEnabled()) continue;
        if (b && phase == Phase::Down) b->press(p.id);
        // releaseMouse and the forced end in down pass false for `over`, which releases the button
        // without a click.
        if (b && phase == Phase::Up && over) clicked.push_back(b);
        if (auto* h = dynamic_cast<PointerHandler*>(c)) {
            switch (phase) {
                case Phase::Down: h->onPointerDown(p); break;
                case Phase::Drag: h->onDrag(p); break;
                case Phase::Up: h->onPointerUp(p); break;
            }
        }
    }
    // Clicks wait until the components have had their up. Each button is looked up again, as a
    // handler or an earlier click may have removed it.
    for (Button* b : clicked)
        if (target.componentBySerial(b->serial())) b->click();
}

} // namespace vorgo
