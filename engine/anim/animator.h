// Plays an animation controller on its object: parameters set by the game, the current
// state on the first (only) layer, clips that key the object and its children, and clip
// events that call operations on the object's components.
//
// Scene entry: {"type": "Animator", "controller": "anim/door.json", "speed": 1, "enabled": true}
// ("controller" may also be a controller written inline, or null.)
//
// The controller advances in the late step of every frame with game time (time scale 0
// holds it; "unscaledTime" uses real time). Each advance first takes the transition
// whose conditions hold, then plays the current state forward, keys its clip and runs
// the clip's events. So a trigger set in a frame step, a routine or a physics step is
// seen in the same frame, and the new state is current from the next frame step on.
// Like the engine we follow, an Animator whose object is deactivated starts over (default
// state, parameters at their defaults) when it is activated again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace vorgo {

class Animator : public Component {
  public:
    ControllerRef controller;
    float speed = 1;           // playback speed of every state
    bool unscaledTime = false; // real time instead of game time (menus while paused)

    // A parameter set every frame by name, its place in the controller looked up once (and
    // again when the animator binds a controller anew).
    class Param {
      public:
        explicit Param(std::string name) : name_(std::move(name)) {}
        const std::string& name() const { return name_; }

      private:
        friend class Animator;
        std::string name_;
        uint32_t animator_ = 0, binding_ = 0; // whose binding `index_` belongs to
        int index_ = -1;
    };

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetBool(Param& p, bool value);
    void SetFloat(Param& p, float value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool GetTrigger(std::string_view name) const;
    // Enters the state at its beginning now; an unknown name is reported and ignored.
    void Play(const std::string& state);

    // The current state's name ("" without a controller).
    std::string stateName() const { return currentName(); }
    bool isInState(std::string_view name) const { return currentName() == name; }
    // Seconds played in the current state (by its speed), and that over its clip length.
    float stateTime() const;
    float normalizedTime() const;

    // Steps the controller by `dt` seconds; the late step calls it with the frame time.
    void advance(float dt);

    void onDeactivate() override;
    void onLateFrame() override;

  private:
    const std::string& currentName() const;
    void bind();
    void ensureBound();
    void enter(int state);
    bool holds(const Transition& t) const;
    const Transition* pickTransition() const;
    void apply(const AnimState& s, double time);
    void runEvents(const AnimState& s, double t0, double t1, bool fromStart);
    int param(std::string_view name, ParamType type) const;
    int param(Param& p, ParamType type) const;

    ControllerRef bound_; // the controller the state below belongs to
    uint32_t binding_ = 0; // counts bind()
    int state_ = 0;
    double time_ = 0;
    bool fresh_ = true;              // entered, not yet played: events at time 0 are due
    bool restart_ = false;           // deactivated since bound
    std::vector<float> values_;      // by parameter; triggers and bools as 0 or 1
    std::vector<ObjectRef> targets_; // the current clip's tracks' objects
    mutable std::vector<std::string> warned_;
};

// "controller": a file under the content folder, a controller object, or null.
template <> struct FieldCodec<ControllerRef> {
    static const char* kind() { return "an animation controller file or null"; }
    static Json get(const ControllerRef& c) { return c ? Json(c->file) : Json(nullptr); }
    static Error set(ControllerRef& m, const Json& j, const BindContext& ctx);
};

} // namespace vorgo
