// Scene objects: a name, a tag, a layer, an active flag, a transform, children and
// components. Objects are owned by the World; hold an ObjectRef, not a pointer, for
// anything that may outlive the object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vorgo {

// Declared ahead because the two reference classes below use these names before GameObject's full
// definition.
class GameObject;
class World;

// Weak reference to an object: reads as empty once the object is freed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const GameObject* object); // NOLINT: a pointer converts naturally
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Compares identity, not liveness: two references to the same freed object stay equal, and
    // neither equals a default one although all read as empty.
    bool operator==(const ObjectRef& o) const { return world_ == o.world_ && index_ == o.index_ && gen_ == o.gen_; }
    // Differs from the bool test once the object is freed: get() then gives null, but world_ is
    // still set, so this returns false.
    bool isNull() const { return world_ == nullptr; }

private:
    // Identity is kept as a world plus two numbers instead of a GameObject pointer, so freeing the
    // object leaves no dangling object pointer here.
    World* world_ = nullptr;
    uint32_t index_ = 0, gen_ = 0;
};

// Weak reference to a component of type T on some object.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* c); // NOLINT
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    // The object is looked up first and the component by serial on it second. A default reference
    // stops at the empty object_, so its zero serial is not looked up.
    ObjectRef object_;
    uint32_t serial_ = 0;
};

// Only the local pose is stored. World values have to be worked out from the owner's parents on
// each read, so there is no cached pose to refresh after a move or a change of parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    // Derived from the quaternion, so the angles can come back as a different but equivalent
    // triple: 360 degrees set on one axis does not read back as 360.
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    // Normalised here so that local rotations stay unit length; inverseTransformDirection relies
    // on that. The Euler setter and rotate() also pass through this method.
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    // Applies rotation alone: neither the object's position nor its scale enters the result. Use
    // transformPoint for points.
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    // The conjugate equals the inverse only for a unit quaternion, which is why setters normalise.
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().conjugate() * world; }

    // The delta is along world axes even under a rotated parent, unlike rotate() below, which
    // multiplies on the right to turn about the object's own axes.
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Rotates about the object's own axes by Euler degrees.
    void rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::euler(eulerDegrees)); }
    void lookAt(Vec3 target, Vec3 up = Vec3::up());

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

private:
    // Points back at the object that holds this transform as a member, so the two share one
    // lifetime and the pointer is set from a reference, not null.
    GameObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

// Owns its components through unique_ptr, while parent_ and children_ are plain pointers that own
// nothing. The tree therefore describes structure only, and destroying a parent's child list frees
// no object.
class GameObject {
public:
    GameObject(World& world, std::string name);
    // Deleting the copy also rules out moves. An object must keep its address, because its
    // transform, parent and children hold raw pointers to it.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // The object's own flag only. The searches through children below test activeInHierarchy()
    // instead.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Survives scene loads (the advert object).
    bool keepOnLoad() const { return keepOnLoad_; }
    void setKeepOnLoad(bool keep);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // A reference to the live vector: adding or removing children while looping over it
    // invalidates the iterators, so loop over a copy in that case.
    const std::vector<GameObject*>& children() const { return children_; }
    // Keeps the world pose unless told otherwise.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    // Keeps the world pose, since keepWorldPose is left at its default.
    void detach() { setParent(nullptr); }
    // Child by name, or a path "a/b/c" of names below this object; inactive ones too.
    GameObject* findChild(std::string_view path) const;
    // Path of names from the root, "UI/Menu/NewGame".
    std::string path() const;
    bool isDescendantOf(const GameObject* other) const;

    template <class T, class... Args>
    T* addComponent(Args&&... args);
    // Takes ownership. The concrete type is unknown here, so steps defaults to kStepAll; the
    // template above and addComponentByType pass flags worked out for the type.
    Component* addComponent(std::unique_ptr<Component> c, uint8_t steps = kStepAll);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* componentBySerial(uint32_t serial) const;

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This object first, then its descendants in order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    Component* getComponentByTypeName(std::string_view type) const;

    World& world() const { return *world_; }
    ObjectRef ref() const { return ObjectRef(this); }
    bool isRemoving() const { return removing_; }
    bool isLive() const { return live_; }

private:
    friend class World;
    friend class ObjectRef;
    template <class T> friend class ComponentRef;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool first) const;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool keepOnLoad_ = false;
    bool live_ = false;      // admitted to the world: lifecycle runs
    bool removing_ = false;
    uint32_t index_ = 0, gen_ = 0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    // May still hold components marked removed_, so code that walks the list must test that flag,
    // as the searches below do.
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move below empties c.
    T* raw = c.get();
    // T cannot be deduced from these arguments, so the call resolves to the unique_ptr overload
    // and does not recurse.
    addComponent(std::move(c), stepFlagsOf<T>() | eventFlagsOf<T>() | stayFlagsOf<T>());
    return raw;
}

// Gives the first match in list order. The dynamic_cast also accepts types derived from T, and
// neither a disabled component nor an inactive object is skipped.
template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) out.push_back(t);
    return out;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool first) const {
    // Ends the whole branch: with includeInactive false, nothing below an inactive object is
    // collected.
    if (!includeInactive && !activeInHierarchy()) return;
    (void)first;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) out.push_back(t);
    for (auto* ch : children_) ch->collectInChildren(out, includeInactive, false);
}

// Depth first: if the first child has a match only in its own child and the second child matches
// directly, the grandchild wins.
template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy())
        if (T* t = getComponent<T>()) return t;
    for (auto* ch : children_)
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    // Starts at this object, not at its parent, and takes inactive objects too.
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
ComponentRef<T>::ComponentRef(T* c) {
    // A null pointer leaves the reference in its default, empty state.
    if (c) {
        object_ = ObjectRef(&c->gameObject());
        serial_ = c->serial();
    }
}

template <class T>
T* ComponentRef<T>::get() const {
    // The raw pointer is good for immediate use only; call get() again later instead of storing
    // it.
    GameObject* o = object_.get();
    if (!o) return nullptr;
    // Serials are unique in a world and the reference was made from a T: no cast to check.
    return static_cast<T*>(o->componentBySerial(serial_));
}

} // namespace vorgo
