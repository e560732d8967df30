// The World owns the objects of the running scene(s) and drives their lifecycle.
//
// One frame, step(dt):
//   1. pending before-first-frame steps
//   2. fixed physics steps the elapsed game time asks for; each: components' onPhysicsStep,
//      then every system's fixedStep (the physics world steps and sends trigger/contact events)
//   3. systems' input phase (pointer events, UI)
//   4. pending before-first-frame steps, then components' onFrame
//   5. routines that are due
//   6. components' onLateFrame, then systems' lateFrame
//   7. end of frame: due removals, then systems' endOfFrame (a requested scene load)
// Lists are never changed while walked: steps walk a snapshot and skip what went away.
// Removal frees nothing before the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"
#include "engine/core/time.h"

namespace vorgo {

// A back end that takes part in the frame.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void fixedStep(float /*dt*/) {}
    virtual void inputPhase() {}
    virtual void lateFrame() {}
    virtual void endOfFrame() {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A live object, active at once, as a root or under `parent`.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // An object that stays out of the lifecycle until admit(); for loaders.
    GameObject* createDetached(std::string name, GameObject* parent = nullptr);
    // Brings detached trees to life: creation steps of every active object, in order.
    void admit(const std::vector<GameObject*>& roots);
    // Frees a detached tree that never went live (a failed load).
    void discardDetached(GameObject* root);

    // Removal at the end of the frame, or once `delay` seconds of game time have passed.
    // A scheduled removal is not cancelled by deactivation.
    void remove(GameObject* object, double delay = 0);
    void remove(Component* component);
    // Immediate removal; only outside the frame steps (scene teardown).
    void removeNow(GameObject* object);

    GameObject* spawn(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);

    // Lookups. Unless said, only objects active in the hierarchy count.
    GameObject* find(std::string_view name, bool includeInactive = false) const;
    // A path of names from a root, inactive objects included: "UI/Menu/NewGame".
    GameObject* findPath(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const;
    const std::vector<GameObject*>& roots() const { return roots_; }

    void step(float dt);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Services& services() { return services_; }
    const Services& services() const { return services_; }

    // Systems are not owned; they must outlive the world or be removed first.
    void addSystem(WorldSystem* system);
    void removeSystem(WorldSystem* system);

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    size_t objectCount() const { return liveCount_; }
    // Grows whenever a component joins or leaves a live object: what caches of "who has
    // which hooks" compare against.
    uint64_t componentEpoch() const { return componentEpoch_; }

    // ---- used by objects, components and routines ----
    GameObject* resolve(uint32_t index, uint32_t gen) const;
    void onSetActive(GameObject& o, bool wasActive);
    void onParentChanged(GameObject& o, bool wasActive);
    void onComponentAdded(Component& c, uint8_t steps);
    void onEnabledChanged(Component& c);
    void onTagChanged(GameObject& o, const std::string& oldTag);
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component& owner);
    void runStarts();

private:
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t gen = 1;
    };
    struct Removal {
        ObjectRef object;
        uint32_t component = 0;   // serial, 0 for the whole object
        double due = 0;
    };

    GameObject* allocate(std::string name, GameObject* parent, bool live);
    void goLive(GameObject& o);
    void activateTree(GameObject& o);
    void deactivateTree(GameObject& o);
    void markRemoving(GameObject& o);
    void collectTree(GameObject& o, std::vector<GameObject*>& out);
    void finishRemoval(std::vector<GameObject*>& objects, std::vector<Component*>& components);
    void freeObject(GameObject& o);
    void runComponents(uint8_t flag);
    void runRoutines();
    void processRemovals();
    void compactRoutines();
    void resumeRoutine(Routine::Handle h);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> roots_;
    std::unordered_map<std::string, std::vector<GameObject*>> byTag_;
    std::vector<Component*> frameList_, physicsList_, lateList_;
    std::vector<Component*> pendingStarts_;
    std::vector<Routine::Handle> routines_;
    std::vector<Removal> removals_;
    std::vector<WorldSystem*> systems_;
    uint32_t nextSerial_ = 1;
    size_t liveCount_ = 0;
    uint64_t componentEpoch_ = 0;
    double physicsAccumulator_ = 0;
    int iterating_ = 0;
    bool quit_ = false;
    Time time_;
    Random random_;
    Log log_;
    Services services_;
};

// Every reference lookup comes through here: kept where callers can inline it.
inline GameObject* World::resolve(uint32_t index, uint32_t gen) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.gen == gen ? s.object.get() : nullptr;
}

template <class T>
T* World::findComponent(bool includeInactive) const {
    for (auto* r : roots_)
        if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::findComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (auto* r : roots_) {
        auto v = r->getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

} // namespace vorgo
