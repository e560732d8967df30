/*
 * Owns the game objects in reusable slots, drives their components' lifecycle hooks and advances
 * game time one frame at a time. A component gets onCreate and onActivate when its object becomes
 * active, waits in a queue for onStart, and receives step calls only after that. Objects are built
 * detached, then made live, then activated, and flags on object and component keep a hook from
 * firing twice. Calls to remove() are queued and carried out near the end of step(), after the
 * component passes and routines that may still hold pointers to what is removed.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <functional>

#include "engine/core/reflect.h"

namespace vorgo {

namespace {
// Accumulated frame times are sums of floats; allow for their rounding.
constexpr double kTimeEpsilon = 1e-6;

// Removes every entry equal to x and keeps the order of the rest, which matters because list order
// decides step order and which tagged object is found first.
template <class T>
void eraseValue(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
} // namespace

// Needs the promise's world, which startRoutine sets before the first resume. With wait(3) at time
// 10 inside frame 600, due becomes 13 and minFrame 601; wait(0) gives due 10 and is held back by
// minFrame alone. A negative wait counts as zero.
void Wait::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    World& w = *p.world;
    p.due = w.time().time + (seconds > 0 ? seconds : 0);
    // Between frames the next frame is the current count; inside one it is the following.
    p.minFrame = w.time().frameCount + (w.time().inFrame ? 1 : 0);
}

World::World() { services_.settings = RuntimeSettings{}; }

World::~World() {
    // Teardown without lifecycle: routines first, they may point at components.
    for (auto h : routines_) h.destroy();
    routines_.clear();
    roots_.clear();
    slots_.clear();
}

// ---- creation ----

GameObject* World::allocate(std::string name, GameObject* parent, bool live) {
    // A freed slot is used again before the table grows. The object copies the slot's generation,
    // which freeObject raises: slot 5 freed at generation 2 gives its next object index 5 and
    // generation 3, so the two can be told apart.
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = s.object.get();
    o->index_ = index;
    o->gen_ = s.gen;
    o->live_ = false;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    // Detached objects are entered under their tag too, which is why the tag lookups test live_.
    byTag_[o->tag_].push_back(o);
    if (live) goLive(*o);
    return o;
}

GameObject* World::createObject(std::string name, GameObject* parent) {
    GameObject* o = allocate(std::move(name), parent, false);
    if (!parent) roots_.push_back(o);
    goLive(*o);
    if (o->activeInHierarchy()) activateTree(*o);
    return o;
}

// The tree is neither live nor listed in roots_, so no hook or step reaches it until admit() takes
// it in; discardDetached() frees it instead.
GameObject* World::createDetached(std::string name, GameObject* parent) {
    return allocate(std::move(name), parent, false);
}

// Enters components into the step lists, catching up on what onComponentAdded left out while the
// object was detached. The early return keeps a component from being listed twice, which would run
// it twice per pass; it also leaves the children of an already live object unvisited.
void World::goLive(GameObject& o) {
    if (o.live_) return;
    o.live_ = true;
    ++liveCount_;
    ++componentEpoch_;
    for (auto& c : o.components_) {
        if (c->steps_ & kStepFrame) frameList_.push_back(c.get());
        if (c->steps_ & kStepPhysics) physicsList_.push_back(c.get());
        if (c->steps_ & kStepLate) lateList_.push_back(c.get());
    }
    for (auto* ch : o.children_) goLive(*ch);
}

void World::admit(const std::vector<GameObject*>& roots) {
    // Everything goes live first, so that creation steps may touch any object of the load.
    for (auto* r : roots) {
        // A root built under an existing parent is reached through that parent's children, so only
        // parentless ones are listed.
        if (!r->parent_) roots_.push_back(r);
        goLive(*r);
    }
    // State is tested root by root because hooks run for an earlier root may have switched a later
    // one off.
    for (auto* r : roots)
        if (!r->removing_ && r->activeInHierarchy()) activateTree(*r);
}

// Frees a tree that never went live, without any hooks. A live tree is refused, as it needs
// removeNow() to take its components out of the step lists.
void World::discardDetached(GameObject* root) {
    if (!root || root->live_) return;
    std::vector<GameObject*> all;
    collectTree(*root, all);
    if (root->parent_) eraseValue(root->parent_->children_, root);
    // collectTree lists parents before children, so walking backwards frees children first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) freeObject(**it);
}

GameObject* World::spawn(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
    GameObject* root = t.build(*this, parent);
    if (!root) return nullptr;
    // Placed before admit(), so that onCreate and onActivate already see the final position and
    // rotation.
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    admit({root});
    return root;
}

// ---- activation ----

void World::activateTree(GameObject& o) {
    if (!o.live_ || o.removing_) return;
    // Index loop: a hook may add components.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->removed_) continue;
        // created_ lasts for the component's life, so onCreate runs once however often the object
        // is switched off and on. A component added by a hook has had its calls from
        // onComponentAdded, and the flags make this loop pass over it.
        if (!c->created_) {
            c->created_ = true;
            c->onCreate();
        }
        if (!o.activeInHierarchy() || o.removing_) return; // a hook turned us off
        if (c->enabled_ && !c->notifiedActive_) {
            c->notifiedActive_ = true;
            c->onActivate();
            // A component switched off and on again before its start is still queued, and must not
            // be queued twice.
            if (!c->started_ && !c->startQueued_) {
                c->startQueued_ = true;
                pendingStarts_.push_back(c);
            }
        }
        if (!o.activeInHierarchy() || o.removing_) return;
    }
    // Works on a copy because hooks may add or move children; the parent test below skips a child
    // that was moved away meanwhile.
    std::vector<GameObject*> kids = o.children_;
    for (auto* ch : kids)
        if (ch->parent_ == &o && ch->activeSelf_ && o.activeInHierarchy()) activateTree(*ch);
}

void World::deactivateTree(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        // Routines stop even for a disabled component, which gets no onDeactivate here because
        // notifiedActive_ is already false.
        stopRoutines(*c);
        if (c->notifiedActive_) {
            c->notifiedActive_ = false;
            c->onDeactivate();
        }
    }
    std::vector<GameObject*> kids = o.children_;
    for (auto* ch : kids)
        if (ch->parent_ == &o && ch->activeSelf_) deactivateTree(*ch);
}

// wasActive is the state in the hierarchy before the change. Switching on an object under an
// inactive parent leaves it false before and after, so no hook runs.
void World::onSetActive(GameObject& o, bool wasActive) {
    if (!o.live_ || o.removing_) return;
    bool now = o.activeInHierarchy();
    if (now == wasActive) return;
    if (now)
        activateTree(o);
    else
        deactivateTree(o);
}

// Keeps roots_ equal to the live objects without a parent, then treats the move like a switch:
// going under an inactive parent deactivates the tree.
void World::onParentChanged(GameObject& o, bool wasActive) {
    bool isRoot = o.parent_ == nullptr;
    bool listed = std::find(roots_.begin(), roots_.end(), &o) != roots_.end();
    if (o.live_) {
        if (isRoot && !listed) roots_.push_back(&o);
        if (!isRoot && listed) eraseValue(roots_, &o);
    }
    // Only a root can carry keepOnLoad_; gaining a parent drops it, and becoming a root again does
    // not bring it back.
    if (o.parent_ && o.keepOnLoad_) o.keepOnLoad_ = false;
    onSetActive(o, wasActive);
}

void World::onComponentAdded(Component& c, uint8_t steps) {
    c.serial_ = nextSerial_++;
    if (!c.type_) c.type_ = TypeRegistry::instance().find(typeid(c));
    // The steps of a registered type win over the ones the caller passed.
    c.steps_ = c.type_ ? c.type_->steps : steps;
    GameObject& o = *c.object_;
    // On a detached object the component stays unlisted and without hooks; goLive and activateTree
    // do that work later.
    if (!o.live_) return;
    ++componentEpoch_;
    if (c.steps_ & kStepFrame) frameList_.push_back(&c);
    if (c.steps_ & kStepPhysics) physicsList_.push_back(&c);
    if (c.steps_ & kStepLate) lateList_.push_back(&c);
    if (o.activeInHierarchy() && !o.removing_) {
        c.created_ = true;
        c.onCreate();
        if (c.enabled_ && o.activeInHierarchy() && !c.notifiedActive_ && !c.removed_) {
            c.notifiedActive_ = true;
            c.onActivate();
            if (!c.started_ && !c.startQueued_) {
                c.startQueued_ = true;
                pendingStarts_.push_back(&c);
            }
        }
    }
}

// Switching a component off calls onDeactivate but leaves its routines running; those stop with
// the object or with the component's removal.
void World::onEnabledChanged(Component& c) {
    GameObject& o = *c.object_;
    if (!o.live_ || o.removing_ || c.removed_ || !o.activeInHierarchy()) return;
    if (c.enabled_ && !c.notifiedActive_) {
        c.notifiedActive_ = true;
        c.onActivate();
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.push_back(&c);
        }
    } else if (!c.enabled_ && c.notifiedActive_) {
        c.notifiedActive_ = false;
        c.onDeactivate();
    }
}

// Expects o.tag_ to hold the new tag already. The object goes to the end of the new tag's list, so
// findWithTag prefers objects that were there before.
void World::onTagChanged(GameObject& o, const std::string& oldTag) {
    auto it = byTag_.find(oldTag);
    if (it != byTag_.end()) eraseValue(it->second, &o);
    byTag_[o.tag_].push_back(&o);
}

void World::runStarts() {
    // A start may activate more objects; their starts join the queue.
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            // Cleared before the test, so that a component skipped because it is inactive now can
            // be queued again by its next activation.
            c->startQueued_ = false;
            if (c->started_ || c->removed_ || !c->isActiveAndEnabled() || c->object_->removing_) continue;
            c->started_ = true;
            c->onStart();
        }
    }
}

// ---- lookups ----

GameObject* World::find(std::string_view name, bool includeInactive) const {
    // Depth first, parent before children. Unless inactive objects are wanted, an inactive one
    // hides its whole subtree.
    std::function<GameObject*(GameObject*)> walk = [&](GameObject* o) -> GameObject* {
        if (!includeInactive && !o->activeInHierarchy()) return nullptr;
        if (o->name_ == name && !o->removing_) return o;
        for (auto* c : o->children_)
            if (GameObject* r = walk(c)) return r;
        return nullptr;
    };
    for (auto* r : roots_)
        if (GameObject* g = walk(r)) return g;
    return nullptr;
}

// For "/A/B/C" the root must be named A, and "B/C" goes to its findChild. Several roots may share
// a name, so a miss under one moves on to the next. Inactive roots are searched too.
GameObject* World::findPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto* r : roots_) {
        if (r->name_ != first || r->removing_) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* g = r->findChild(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    for (auto* o : it->second)
        if (o->live_ && !o->removing_ && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return out;
    for (auto* o : it->second)
        if (o->live_ && !o->removing_ && o->activeInHierarchy()) out.push_back(o);
    return out;
}

// ---- removal ----

void World::remove(GameObject* object, double delay) {
    // Due in scaled game time: a delay of 2 at time 5 gives 7, and a time scale of 0 holds it. A
    // negative delay counts as zero.
    if (!object) return;
    removals_.push_back({ObjectRef(object), 0, time_.time + std::max(0.0, delay)});
}

// Stores the serial instead of the pointer, as the component may be gone by the time the entry is
// handled.
void World::remove(Component* component) {
    if (!component) return;
    removals_.push_back({ObjectRef(&component->gameObject()), component->serial_, time_.time});
}

void World::collectTree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (auto* c : o.children_) collectTree(*c, out);
}

void World::markRemoving(GameObject& o) {
    o.removing_ = true;
    for (auto* c : o.children_) markRemoving(*c);
}

// Runs onDeactivate over the active part of the tree, marks every object as removing, then calls
// onRemove, and only then unlinks and frees. A tree that is not live goes to discardDetached, and
// a second call during removal returns at once.
void World::removeNow(GameObject* object) {
    if (!object || object->removing_) return;
    if (!object->live_) {
        discardDetached(object);
        return;
    }
    // Hooks first, while the tree is intact.
    if (object->activeInHierarchy()) deactivateTree(*object);
    std::vector<GameObject*> tree;
    collectTree(*object, tree);
    markRemoving(*object);
    std::vector<Component*> comps;
    for (auto* o : tree)
        for (auto& c : o->components_) {
            // Stopped once more because an onDeactivate hook may have started a routine while the
            // object still counted as active.
            stopRoutines(*c);
            // A component never created gets no onRemove, and one already removed alone in this
            // pass does not get a second.
            if (c->created_ && !c->removed_) c->onRemove();
            c->removed_ = true;
            ++componentEpoch_;
            comps.push_back(c.get());
        }
    if (object->parent_) {
        eraseValue(object->parent_->children_, object);
        object->parent_ = nullptr;
    } else {
        eraseValue(roots_, object);
    }
    finishRemoval(tree, comps);
}

void World::finishRemoval(std::vector<GameObject*>& objects, std::vector<Component*>& components) {
    auto gone = [](Component* c) { return c->removed_; };
    // The lists are purged while the components still exist, since the test reads removed_ through
    // their pointers. Cancelled routines go before their owners for the same reason.
    if (!components.empty()) {
        std::erase_if(frameList_, gone);
        std::erase_if(physicsList_, gone);
        std::erase_if(lateList_, gone);
        std::erase_if(pendingStarts_, gone);
        compactRoutines();
    }
    // Components removed alone leave their object first, while both are still valid.
    for (Component* c : components) {
        GameObject* o = c->object_;
        // Components of objects that are themselves being freed are left to die with them.
        if (std::find(objects.begin(), objects.end(), o) != objects.end()) continue;
        auto& v = o->components_;
        v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
    }
    // Children before parents.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) freeObject(**it);
}

// Does not touch roots_ or the parent's children; the caller unlinks the top of the tree first.
// The index is copied because o is gone after the reset.
void World::freeObject(GameObject& o) {
    auto it = byTag_.find(o.tag_);
    if (it != byTag_.end()) eraseValue(it->second, &o);
    if (o.live_) --liveCount_;
    uint32_t index = o.index_;
    Slot& s = slots_[index];
    s.object.reset();
    ++s.gen;
    freeSlots_.push_back(index);
}

void World::processRemovals() {
    if (removals_.empty()) return;
    std::vector<Removal> due;
    std::vector<Removal> later;
    for (auto& r : removals_) (r.due <= time_.time + kTimeEpsilon ? due : later).push_back(r);
    // Swapped before any hook runs, so a remove() called from a hook lands in removals_ and waits
    // for the next frame's pass.
    removals_.swap(later);
    // A lone component keeps its object's ref: a removal of the whole object later in the
    // list frees it along with the object, and it must not be finished a second time.
    std::vector<std::pair<ObjectRef, Component*>> lone;
    for (auto& r : due) {
        GameObject* o = r.object.get();
        if (!o || o->removing_) continue;
        // Serial 0 is what remove(GameObject*) writes, and means the whole object.
        if (r.component == 0) {
            removeNow(o);
        } else if (Component* c = o->componentBySerial(r.component)) {
            stopRoutines(*c);
            if (c->notifiedActive_) {
                c->notifiedActive_ = false;
                c->onDeactivate();
            }
            if (c->created_) c->onRemove();
            c->removed_ = true;
            ++componentEpoch_;
            lone.push_back({r.object, c});
        }
    }
    std::vector<Component*> alive;
    for (auto& [ref, c] : lone)
        if (ref.get()) alive.push_back(c);
    if (!alive.empty()) {
        std::vector<GameObject*> none;
        finishRemoval(none, alive);
    }
}

// ---- routines ----

void World::startRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    if (owner.removed_ || !owner.object_->live_ || !owner.object_->activeInHierarchy() || owner.object_->removing_) {
        // An inactive object cannot run routines.
        h.destroy();
        return;
    }
    auto& p = h.promise();
    // Must be set before the resume: the first co_await reads world, and stopRoutines finds
    // routines by owner.
    p.world = this;
    p.owner = &owner;
    routines_.push_back(h);
    resumeRoutine(h);
}

void World::resumeRoutine(Routine::Handle h) {
    auto& p = h.promise();
    if (p.cancelled || h.done()) return;
    // Keeps compactRoutines from destroying a coroutine that is executing. Final suspend holds the
    // frame, so p is still valid after a routine has finished.
    p.running = true;
    h.resume();
    p.running = false;
}

// Only marks routines as cancelled while a pass is running, because erasing would shift the
// indexes runRoutines walks by. A routine that stops itself runs on to its next wait and is not
// resumed after it.
void World::stopRoutines(const Component& owner) {
    bool any = false;
    for (auto h : routines_)
        if (h.promise().owner == &owner && !h.promise().cancelled) {
            h.promise().cancelled = true;
            any = true;
        }
    if (any && iterating_ == 0) compactRoutines();
}

void World::compactRoutines() {
    std::erase_if(routines_, [](Routine::Handle h) {
        auto& p = h.promise();
        if (p.running) return false; // still on the stack: destroyed once it yields
        if (p.cancelled || h.done()) {
            h.destroy();
            return true;
        }
        return false;
    });
}

void World::runRoutines() {
    ++iterating_;
    // New routines land at the end; their first wait keeps them out of this pass.
    for (size_t i = 0; i < routines_.size(); ++i) {
        Routine::Handle h = routines_[i];
        auto& p = h.promise();
        if (p.cancelled || p.running || h.done()) continue;
        if (time_.frameCount < p.minFrame) continue;
        if (time_.time + kTimeEpsilon < p.due) continue;
        resumeRoutine(h);
    }
    --iterating_;
    compactRoutines();
}

// ---- frame ----

void World::runComponents(uint8_t flag) {
    std::vector<Component*>& list = flag == kStepFrame ? frameList_ : flag == kStepPhysics ? physicsList_ : lateList_;
    // A copy, because hooks may add components to the list while it is walked.
    std::vector<Component*> snapshot = list;
    ++iterating_;
    for (Component* c : snapshot) {
        // Removal frees nothing during the frame, so the pointer is still good.
        if (c->removed_ || !c->started_ || !c->enabled_ || c->object_->removing_ || !c->object_->activeInHierarchy())
            continue;
        if (flag == kStepFrame)
            c->onFrame();
        else if (flag == kStepPhysics)
            c->onPhysicsStep();
        else
            c->onLateFrame();
    }
    --iterating_;
}

void World::addSystem(WorldSystem* system) {
    if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::removeSystem(WorldSystem* system) { eraseValue(systems_, system); }

void World::step(float dt) {
    time_.inFrame = true;
    // A stall of 1 s counts as 0.25 s with the default maximum.
    float real = std::clamp(dt, 0.0f, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = real;
    time_.unscaledTime += real;
    float scaled = real * time_.timeScale;
    time_.deltaTime = scaled;
    time_.time += scaled;

    runStarts();

    physicsAccumulator_ += scaled;
    // Keep the fixed step from spiralling after a stall.
    physicsAccumulator_ = std::min<double>(physicsAccumulator_, time_.maximumDeltaTime);
    // A step of zero or less would keep the loop below from ending.
    float fixed = time_.fixedDeltaTime > 0 ? time_.fixedDeltaTime : 0.02f;
    while (physicsAccumulator_ + kTimeEpsilon >= fixed) {
        physicsAccumulator_ -= fixed;
        time_.inPhysicsStep = true;
        // Physics hooks read the fixed step as deltaTime; the frame's own value returns after each
        // step.
        time_.deltaTime = fixed;
        // Components that became active during the previous step are started before this one.
        runStarts();
        runComponents(kStepPhysics);
        std::vector<WorldSystem*> sys = systems_;
        for (auto* s : sys) s->fixedStep(fixed);
        time_.inPhysicsStep = false;
        time_.deltaTime = scaled;
        // A hook has paused the game: the steps still owed stay in the accumulator.
        if (time_.timeScale == 0) break;
    }
    // The tolerance in the loop test can let the last step overdraw by a tiny amount.
    if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;

    {
        std::vector<WorldSystem*> sys = systems_;
        for (auto* s : sys) s->inputPhase();
    }
    // Starts queued by physics or input run here, so those components get their first onFrame in
    // this same frame.
    runStarts();
    runComponents(kStepFrame);
    runRoutines();
    runComponents(kStepLate);
    {
        std::vector<WorldSystem*> sys = systems_;
        for (auto* s : sys) s->lateFrame();
    }
    processRemovals();
    {
        std::vector<WorldSystem*> sys = systems_;
        for (auto* s : sys) s->endOfFrame();
    }
    // Raised last, so a wait begun between frames takes the number of the next step() as its
    // minFrame.
    ++time_.frameCount;
    time_.inFrame = false;
}

} // namespace vorgo
