/*
 * Steps a controller's state machine and writes the sampled clip values into transforms, active
 * flags and component fields. Binding is lazy: the setters, Play and advance go through
 * ensureBound, which rebuilds the parameter values and enters the default state when the
 * controller was swapped or the object had been deactivated. The const readers cannot bind, so
 * until then they answer from the controller's defaults. Within advance the order is transition,
 * new time, clip values, events, and it matters because events can call back into the animator.
 * Parameter indices, values_ and targets_ are valid only for the controller in bound_.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/core/world_paths.h"

namespace vorgo {

namespace {

const Registration reg = registerComponent<Animator>("Animator", [](auto& t) {
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
    t.field("unscaledTime", &Animator::unscaledTime);
    t.property("state", &Animator::stateName);
    t.property("stateTime", &Animator::stateTime);
    t.op("SetTrigger", &Animator::SetTrigger);
    t.op("ResetTrigger", &Animator::ResetTrigger);
    t.op("Play", &Animator::Play);
});

// A pass through a looping clip never takes more than this many loops at once.
constexpr int kMaxLoopsPerStep = 64;
// Playback faster than this is no animation any more; the clamp keeps time finite.
constexpr double kMaxRate = 1e6;
// At 1e15 a double still resolves steps of 0.125 s, so the time stays a meaningful number.
constexpr double kMaxTime = 1e15;

} // namespace

// The field changes only on null or after a successful load; on an error it keeps the controller
// it had.
Error FieldCodec<ControllerRef>::set(ControllerRef& m, const Json& j, const BindContext& ctx) {
    if (j.is_null()) {
        m.reset();
        return {};
    }
    ControllerLoad load;
    if (j.is_string()) {
        std::string path = j.get<std::string>();
        std::filesystem::path dir = ctx.contentDir();
        if (dir.empty()) return "controller '" + path + "': no content folder to read it from";
        // Read once per run: every object with this controller shares it.
        auto shared = ctx.sharedFile("controller:" + path, [&]() -> std::shared_ptr<const void> {
            // Fills the outer `load`, so the parse errors reach the message below. When the shared
            // entry is used without running this, `load.errors` stays empty and a null controller
            // gets the general message.
            load = loadController(dir, path);
            return load.controller;
        });
        load.controller = std::static_pointer_cast<const Controller>(shared);
    } else if (j.is_object()) {
        load = parseController(j, "inline controller", ctx.contentDir());
    } else {
        return std::string("expected ") + kind() + ", got " + describeJson(j);
    }
    if (!load.controller) {
        std::string why;
        for (auto& e : load.errors)
            why += (why.empty() ? "" : "; ") + e.format();
        return why.empty() ? std::string("the controller cannot be loaded") : why;
    }
    m = std::move(load.controller);
    return {};
}

// Gives the index in the controller's parameter list, or -1 for no controller, an unknown name or
// another type. It searches `controller`, not `bound_`, so setters must call ensureBound first for
// the index to fit values_. The names already reported are kept across controllers.
int Animator::param(std::string_view name, ParamType type) const {
    const Controller* c = controller.get();
    int i = c ? c->parameter(name) : -1;
    if (i >= 0 && c->parameters[i].type == type) return i;
    // Like the engine we follow: reported once, otherwise ignored.
    if (c && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        world().log().diag("Animator on '" + gameObject().path() +
                           "': " + (i < 0 ? "no parameter '" : "parameter of another type '") +
                           std::string(name) + "'");
    }
    return -1;
}

// The cached index holds for one animator and one binding; a miss (-1) is cached too, so an
// unknown name costs no search per frame. A Param used alternately on two animators is looked up
// again at each switch.
int Animator::param(Param& p, ParamType type) const {
    if (p.animator_ != serial() || p.binding_ != binding_) {
        p.index_ = param(p.name_, type);
        p.animator_ = serial();
        p.binding_ = binding_;
    }
    return p.index_;
}

// Raising binding_ makes each Param cached against the earlier binding look its name up again.
// restart_ is cleared before the null return, or an animator without a controller would bind on
// every call.
void Animator::bind() {
    bound_ = controller;
    ++binding_;
    restart_ = false;
    values_.clear();
    targets_.clear();
    if (!bound_) return;
    for (auto& p : bound_->parameters)
        values_.push_back(p.initial);
    enter(bound_->defaultState);
}

void Animator::ensureBound() {
    // Compares pointers: assigning the controller that is already bound does not restart it.
    if (controller != bound_ || restart_) bind();
}

// Targets are resolved once per entry, one per track in track order, so targets_[i] belongs to
// tracks[i]. A child added or renamed later is not picked up until a state is entered again.
void Animator::enter(int state) {
    state_ = state;
    time_ = 0;
    fresh_ = true;
    targets_.clear();
    const AnimState& s = bound_->states[state];
    if (!s.clip) return;
    for (const Track& t : s.clip->tracks)
        targets_.push_back(t.path.empty() ? gameObject().ref() : ObjectRef(gameObject().findChild(t.path)));
}

void Animator::SetTrigger(const std::string& name) {
    ensureBound();
    // The trigger stays set until a transition that tests it is taken, it is reset, or the
    // controller is bound anew.
    if (int i = param(name, ParamType::Trigger); i >= 0) values_[i] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    ensureBound();
    if (int i = param(name, ParamType::Trigger); i >= 0) values_[i] = 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    ensureBound();
    if (int i = param(name, ParamType::Bool); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}

void Animator::SetFloat(const std::string& name, float value) {
    ensureBound();
    if (int i = param(name, ParamType::Float); i >= 0) values_[i] = value;
}

void Animator::SetBool(Param& p, bool value) {
    // Must come before the lookup: binding changes binding_, which decides whether the index in
    // `p` still holds.
    ensureBound();
    if (int i = param(p, ParamType::Bool); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}

void Animator::SetFloat(Param& p, float value) {
    ensureBound();
    if (int i = param(p, ParamType::Float); i >= 0) values_[i] = value;
}

// Reads see the values of the controller now set, before its first step too.
static float valueOf(const ControllerRef& c, const ControllerRef& bound, bool restart,
                     const std::vector<float>& values, int i) {
    // The index comes from `controller`, while values_ may still belong to the previous one and
    // have another size.
    if (c != bound || restart) return c->parameters[i].initial;
    return values[i];
}

bool Animator::GetBool(std::string_view name) const {
    int i = param(name, ParamType::Bool);
    return i >= 0 && valueOf(controller, bound_, restart_, values_, i) > 0.5f;
}

float Animator::GetFloat(std::string_view name) const {
    int i = param(name, ParamType::Float);
    return i >= 0 ? valueOf(controller, bound_, restart_, values_, i) : 0.0f;
}

bool Animator::GetTrigger(std::string_view name) const {
    int i = param(name, ParamType::Trigger);
    return i >= 0 && valueOf(controller, bound_, restart_, values_, i) > 0.5f;
}

// Switches without consuming triggers. The clip is first applied by the next advance, which may
// take a transition out of the state before that.
void Animator::Play(const std::string& state) {
    ensureBound();
    if (!bound_) return;
    int s = bound_->state(state);
    if (s < 0) {
        world().log().diag("Animator on '" + gameObject().path() + "': no state '" + state + "' to play");
        return;
    }
    enter(s);
}

const std::string& Animator::currentName() const {
    static const std::string none;
    const Controller* c = controller.get();
    if (!c) return none;
    if (controller != bound_ || restart_) return c->states[c->defaultState].name;
    return c->states[state_].name;
}

float Animator::stateTime() const {
    return controller == bound_ && !restart_ ? static_cast<float>(time_) : 0.0f;
}

float Animator::normalizedTime() const {
    if (!controller || controller != bound_ || restart_) return 0;
    float len = bound_->states[state_].length();
    // Loops count on past 1: 5 s into a clip of 2 s gives 2.5.
    if (len > 0) return static_cast<float>(time_ / len);
    return fresh_ ? 0.0f : 1.0f; // a state without a clip is over once it has played
}

namespace {

bool met(const Condition& c, float v) {
    switch (c.test) {
    case Condition::Test::Trigger:
    case Condition::Test::IsTrue:
        return v > 0.5f;
    case Condition::Test::IsFalse:
        return v <= 0.5f;
    case Condition::Test::Greater:
        return v > c.threshold;
    case Condition::Test::Less:
        return v < c.threshold;
    }
    return false;
}

} // namespace

// A transition without conditions holds at once.
bool Animator::holds(const Transition& t) const {
    for (const Condition& c : t.when)
        if (!met(c, values_[c.param])) return false;
    return true;
}

const Transition* Animator::pickTransition() const {
    // Most any-state transitions wait for one trigger: that test first, without a call.
    for (const Transition& t : bound_->anyState) {
        if (t.when.size() == 1 && !met(t.when[0], values_[t.when[0].param])) continue;
        // Without the `toSelf` test, a bool that stays true would re-enter the same state on every
        // step.
        if ((t.to != state_ || t.toSelf) && holds(t)) return &t;
    }
    for (const Transition& t : bound_->states[state_].transitions) {
        // fresh_ makes the state play at least one step, even with an exit time of 0. The time
        // tested is the one the previous step reached: with exit time 0.75 and a 2 s clip, the
        // first step that begins at 1.5 s or later may leave.
        if (t.exitTime && (fresh_ || normalizedTime() < *t.exitTime)) continue;
        if (holds(t)) return &t;
    }
    return nullptr;
}

// At 5 s, a clip of 2 s is sampled at 1 s when looping and held at 2 s otherwise. The remainder is
// taken in doubles, since a float loses the fraction at large times.
void Animator::apply(const AnimState& s, double time) {
    if (!s.clip) return;
    const Clip& clip = *s.clip;
    float t = static_cast<float>(time);
    if (clip.length > 0) {
        if (s.loop)
            t = static_cast<float>(std::fmod(time, static_cast<double>(clip.length)));
        else
            t = std::min(t, clip.length);
    }
    // Tracks yield only booleans, numbers and number lists, so a field that needs an object or
    // template gets an error instead of a lookup.
    struct NoRefs : BindContext {
        GameObject* resolveObject(std::string_view, std::string& e) const override {
            e = "no references";
            return nullptr;
        }
        TemplateRef loadTemplate(std::string_view, std::string& e) const override {
            e = "no templates";
            return nullptr;
        }
    } none;
    for (size_t i = 0; i < clip.tracks.size() && i < targets_.size(); ++i) {
        // Null when the object is gone or was not found on entry; the other tracks still play.
        GameObject* o = targets_[i].get();
        if (!o) continue;
        const Track& track = clip.tracks[i];
        float v[Track::kMaxWidth];
        track.sample(t, v);
        Transform& tr = o->transform();
        switch (track.kind) {
        case TrackKind::Position:
            tr.setLocalPosition({v[0], v[1], v[2]});
            break;
        case TrackKind::Rotation:
            tr.setLocalEulerAngles({v[0], v[1], v[2]});
            break;
        case TrackKind::Scale:
            tr.setLocalScale({v[0], v[1], v[2]});
            break;
        case TrackKind::Active:
            // Calls setActive only on a change, not on every frame the track holds its value.
            if (o->activeSelf() != (v[0] > 0.5f)) o->setActive(v[0] > 0.5f);
            break;
        case TrackKind::Property: {
            Component* c = o->getComponentByTypeName(track.component);
            if (!c) continue;
            Json value;
            if (track.stepped)
                value = v[0] > 0.5f;
            else if (track.integer)
                value = static_cast<int>(std::lround(v[0]));
            else if (track.list)
                value = Json(std::vector<float>(v, v + track.width));
            else
                value = v[0];
            setField(*c, track.field, value, none);
            break;
        }
        }
    }
}

// The window is open at t0 and closed at t1, so an event exactly on a step's end fires once, in
// that step. fromStart also lets in events at t0 itself, which no earlier step covered.
void Animator::runEvents(const AnimState& s, double t0, double t1, bool fromStart) {
    if (!s.clip || s.clip->events.empty()) return;
    const Clip& clip = *s.clip;
    auto due = [&](double at) { return (at > t0 || (fromStart && at == t0)) && at <= t1; };
    std::vector<const ClipEvent*> fire;
    if (s.loop && clip.length > 0) {
        // In doubles: at a huge speed the loop count does not fit an int.
        double len = clip.length;
        // With a 2 s clip stepping from 3.5 to 4.25, loops 1 and 2 are searched: an event at 0.1
        // falls at 4.1 and fires, one at 0.5 falls at 4.5 and waits. Events past the loop cap are
        // dropped.
        double first = std::floor(t0 / len);
        double last = std::min(std::floor(t1 / len), first + kMaxLoopsPerStep);
        for (double k = first; k <= last; k += 1)
            for (const ClipEvent& e : clip.events)
                if (due(k * len + e.time)) fire.push_back(&e);
    } else {
        for (const ClipEvent& e : clip.events)
            if (due(e.time)) fire.push_back(&e);
    }
    if (fire.empty()) return;
    WorldPaths paths(world(), "an animation event");
    // An event may destroy the object, so it is looked up again before each call.
    ObjectRef self = gameObject().ref();
    for (const ClipEvent* e : fire) {
        GameObject* o = self.get();
        // An event that switches the object off ends the step's events.
        if (!o || !isActiveAndEnabled()) return;
        Component* c = o->getComponentByTypeName(e->component);
        std::string call = e->component + "." + e->op;
        if (!c) {
            world().log().diag("animation event " + call + ": '" + o->path() + "' has no " + e->component);
            continue;
        }
        if (auto err = callOp(*c, e->op, e->arg, paths))
            world().log().diag("animation event " + call + ": " + *err);
    }
}

// Takes at most one transition per call. With dt 0 nothing is consumed, so a trigger set during a
// pause waits for the first step after it.
void Animator::advance(float dt) {
    ensureBound();
    if (!bound_ || dt <= 0) return;
    ControllerRef keep = bound_; // events may change the controller
    if (const Transition* t = pickTransition()) {
        // Clears the triggers this transition tests; others that are set stay set for later steps.
        for (const Condition& c : t->when)
            if (c.test == Condition::Test::Trigger) values_[c.param] = 0;
        enter(t->to);
    }
    const AnimState& s = keep->states[state_];
    double t0 = time_;
    // A speed from code may be anything: NaN stands still, and time stays finite.
    double rate = std::isfinite(speed) ? std::max(0.0f, speed) : (speed > 0 ? kMaxRate : 0.0);
    // A dt of 0.5 at speed 2 in a state of speed 1.5 adds 1.5 s. Negative speeds count as 0,
    // positive infinity as kMaxRate.
    double t1 = std::min(t0 + static_cast<double>(dt) * std::min(rate, kMaxRate) * s.speed, kMaxTime);
    bool fromStart = fresh_;
    // Stored before apply and runEvents, so a Play called from an event keeps its own time 0 and
    // fresh_.
    time_ = t1;
    fresh_ = false;
    apply(s, t1);
    runEvents(s, t0, t1, fromStart);
}

void Animator::onDeactivate() {
    // Deactivation forgets the state: a fresh start on the next activation.
    if (bound_) restart_ = true;
}

void Animator::onLateFrame() {
    const Time& t = world().time();
    advance(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

} // namespace vorgo
