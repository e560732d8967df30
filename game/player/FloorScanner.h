// The floor probe under the player: a short ray down tells which of the four floor kinds
// is underfoot. Over a gap the last kind found stays.
//
// A walking body that stands on its probe (ThirdPersonCharacter) may cast the probe's ray
// itself a little earlier in the same frame, for its own ground check, and hand the hit
// over with share(); the frame step then takes that hit instead of casting the same ray
// again.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vorgo {

class GameObject;
class PhysicsSystem;
struct RaycastHit;

class FloorScanner : public Component {
public:
    float Range = 1.5f;
    bool WoodFloor = false, GrassFloor = false, StoneFloor = false, GroundFloor = false;

    void onFrame() override;

    struct Ray {
        Vec3 origin, direction;
        float range = 0;
        bool operator==(const Ray&) const = default;
    };
    // The ray the frame step casts, from where the probe is now.
    Ray ray() const;
    static std::optional<RaycastHit> cast(PhysicsSystem& physics, const Ray& ray);
    // This frame's ray as ray() gives it now, cast already; `floor` is what it hit (null:
    // nothing).
    void share(const Ray& ray, const GameObject* floor);

private:
    void take(const GameObject& floor);

    // The local poses from the probe up to its root: the same bits give the same ray, so
    // the frame step can tell the shared ray still holds without working it out again.
    struct Link {
        const GameObject* object;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    static constexpr int kMaxLinks = 4;
    void keepChain();
    bool sameChain() const;

    Ray sharedRay_;
    Link sharedChain_[kMaxLinks];
    int sharedLinks_ = 0; // 0: a deeper chain, whose rays are compared instead
    const GameObject* sharedFloor_ = nullptr; // good for the frame it was shared in
    uint64_t sharedFrame_ = UINT64_MAX;
};

} // namespace vorgo
