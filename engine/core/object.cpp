/*
 * Keeps the tree of game objects and works out world poses from it. Only local poses are stored,
 * so world values are computed by walking up the parents, and the world setters convert back into
 * the parent's space. Changes of tag, active state, parent or components are made first and then
 * reported to the world, with the old tag or old active state where that applies.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace vorgo {

// ---- ObjectRef ----

ObjectRef::ObjectRef(const GameObject* o) {
    if (o) {
        world_ = o->world_;
        index_ = o->index_;
        gen_ = o->gen_;
    }
}

GameObject* ObjectRef::get() const { return world_ ? world_->resolve(index_, gen_) : nullptr; }

// ---- Transform ----

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    if (!p) return localPosition_;
    return p->transformPoint(localPosition_);
}

Quat Transform::rotation() const {
    Transform* p = parent();
    if (!p) return localRotation_;
    // Normalizing at each level keeps rounding errors from building up along deep chains.
    return (p->rotation() * localRotation_).normalized();
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    if (!p) return localScale_;
    // Multiplies axis by axis and ignores rotation, so a turned child under an unevenly scaled
    // parent gets an approximation.
    return scale(p->lossyScale(), localScale_);
}

// Scales, then rotates, then moves: at position (10, 0, 0) with scale 2 and no rotation, (1, 0, 0)
// lands at (12, 0, 0). position() calls this on the parent, so the two recurse up to the root.
Vec3 Transform::transformPoint(Vec3 local) const { return position() + rotation() * scale(lossyScale(), local); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint in reverse order: move, rotation, then scale.
    Vec3 d = rotation().conjugate() * (world - position());
    Vec3 s = lossyScale();
    // A flattened axis would divide by zero; 1e-9 takes its place, so the result there can be
    // huge.
    auto safe = [](float v) { return std::fabs(v) > 1e-9f ? v : 1e-9f; };
    return {d.x / safe(s.x), d.y / safe(s.y), d.z / safe(s.z)};
}

void Transform::setPosition(Vec3 p) {
    Transform* par = parent();
    localPosition_ = par ? par->inverseTransformPoint(p) : p;
}

void Transform::setRotation(Quat q) {
    Transform* par = parent();
    localRotation_ = par ? (par->rotation().conjugate() * q).normalized() : q.normalized();
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (d.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(d, up));
}

// ---- GameObject ----

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    world_->onTagChanged(*this, old);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    // Must be read before the flag changes. Under an inactive parent it is false both before and
    // after.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    world_->onSetActive(*this, was);
}

void GameObject::setKeepOnLoad(bool keep) {
    // Only a root survives a load; a child goes with its parent.
    if (keep && parent_) setParent(nullptr);
    keepOnLoad_ = keep;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    // Hanging an object below its own descendant would close a loop, and the walks up the parents
    // would never end.
    if (parent && parent->isDescendantOf(this)) return;
    // Pose and active state depend on the parents, so they are taken before the tree changes.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    bool was = activeInHierarchy();
    GameObject* old = parent_;
    if (old) {
        auto& c = old->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    // Only position and rotation are restored; the local scale stays, so the size in the world can
    // change.
    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
    }
    world_->onParentChanged(*this, was);
    (void)old;
}

// An empty path gives the object itself. Each part takes the first direct child of that name and
// does not go back: with two children "Arm", "Arm/Hand" looks only in the first.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name_ == part && !c->removing_) {
                next = c;
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

// An object is not its own descendant; setParent tests that case separately.
bool GameObject::isDescendantOf(const GameObject* other) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == other) return true;
    return false;
}

Component* GameObject::addComponent(std::unique_ptr<Component> c, uint8_t steps) {
    Component* raw = c.get();
    // The owner is set and the component stored before the world is told, so the world can reach
    // the object through it.
    raw->object_ = this;
    components_.push_back(std::move(c));
    world_->onComponentAdded(*raw, steps);
    return raw;
}

Component* GameObject::componentBySerial(uint32_t serial) const {
    for (auto& c : components_)
        if (c->serial_ == serial && !c->removed_) return c.get();
    return nullptr;
}

Component* GameObject::getComponentByTypeName(std::string_view type) const {
    for (auto& c : components_)
        if (!c->removed_ && c->typeName() == type) return c.get();
    return nullptr;
}

} // namespace vorgo
