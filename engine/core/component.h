// Base of every behaviour. The world calls the hooks at the fixed moments:
//   onCreate        once, when the object first becomes active (even if the component is disabled)
//   onActivate      each time the component becomes enabled on an active object
//   onStart         once, before its first frame step (only while enabled and active)
//   onPhysicsStep   every fixed step, onFrame and onLateFrame every frame: only while started,
//                   enabled and active
//   onDeactivate    each time it stops being enabled-and-active
//   onRemove        once, before it is freed (only if it was created)
//   onTrigger*/onCollision*   called by the physics system after a step
//   onControllerColliderHit   called during a character controller's move
// Only components whose type overrides onFrame / onPhysicsStep / onLateFrame are walked
// for those steps.
#pragma once

#include <cstdint>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace vorgo {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct ControllerColliderHit;
struct TypeInfo;

enum StepFlags : uint8_t {
    kStepNone = 0,
    kStepFrame = 1,
    kStepPhysics = 2,
    kStepLate = 4,
    // Which physics events the type listens to: the physics system gathers a pair's
    // events only when a component on either side hears them.
    kHearsTriggers = 8,
    kHearsCollisions = 16,
    // Of those, the stays (sent every step while a pair touches, and mostly unheard).
    kHearsTriggerStay = 32,
    kHearsCollisionStay = 64,
    kStepAll = 127, // every step and event: what a type of unknown hooks is given
};

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    const TypeInfo* type() const { return type_; }
    const std::string& typeName() const;
    uint32_t serial() const { return serial_; }
    // Overrides an onTrigger* (kHearsTriggers) or onCollision* hook (kHearsCollisions).
    bool hears(uint8_t events) const { return (steps_ & events) != 0; }
    // Taken off its object: the object drops it at the end of the frame.
    bool isRemoved() const { return removed_; }
    bool created() const { return created_; }
    bool started() const { return started_; }

    // Starts a routine owned by this component; it runs at once up to its first wait.
    // It ends when the object is deactivated or removed, or with stopAllRoutines().
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // Lifecycle hooks; see the top of this file.
    virtual void onCreate() {}
    virtual void onActivate() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onLateFrame() {}
    virtual void onDeactivate() {}
    virtual void onRemove() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onControllerColliderHit(const ControllerColliderHit&) {}

private:
    friend class World;
    friend class GameObject;
    friend class TypeRegistry;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t serial_ = 0;
    uint8_t steps_ = kStepAll;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool notifiedActive_ = false;
    bool removed_ = false;
};

// Which steps a component type overrides, known at compile time.
template <class T>
constexpr uint8_t stepFlagsOf() {
    uint8_t f = kStepNone;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>) f |= kStepFrame;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>) f |= kStepPhysics;
    if constexpr (!std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>) f |= kStepLate;
    return f;
}

// Which physics events a component type overrides, known at compile time.
template <class T>
constexpr uint8_t eventFlagsOf() {
    using Hit = void (Component::*)(Collider&);
    using Touch = void (Component::*)(const Collision&);
    uint8_t f = kStepNone;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), Hit> || !std::is_same_v<decltype(&T::onTriggerStay), Hit> ||
                  !std::is_same_v<decltype(&T::onTriggerExit), Hit>)
        f |= kHearsTriggers;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), Touch> ||
                  !std::is_same_v<decltype(&T::onCollisionStay), Touch> ||
                  !std::is_same_v<decltype(&T::onCollisionExit), Touch>)
        f |= kHearsCollisions;
    return f;
}

// Whether it overrides onTriggerStay (kHearsTriggerStay) or onCollisionStay (kHearsCollisionStay).
template <class T>
constexpr uint8_t stayFlagsOf() {
    uint8_t f = kStepNone;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)>) f |= kHearsTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionStay), void (Component::*)(const Collision&)>)
        f |= kHearsCollisionStay;
    return f;
}

} // namespace vorgo
