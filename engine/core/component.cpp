/*
 * Connects a component to its owning object and, through it, to the world. The transform, world
 * and routine calls need the component to be on an object already.
 */
#include "engine/core/component.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    // The flag changes before the world is told, so the world sees the new state.
    enabled_ = on;
    if (object_) object_->world().onEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

const std::string& Component::typeName() const {
    static const std::string unknown = "Component";
    return type_ ? type_->name : unknown;
}

void Component::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }

void Component::stopAllRoutines() { world().stopRoutines(*this); }

} // namespace vorgo
