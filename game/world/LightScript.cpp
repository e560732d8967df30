#include "game/world/LightScript.h"

#include "engine/core/collision.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "game/common/tags.h"

namespace vorgo {

void LightScript::onStart() {
    Lightcomponent = gameObject().getComponent<Light>();
    Player = world().findWithTag(tags::Player);
    if (Light* l = Lightcomponent.get()) Brightness = l->intensity;
}

void LightScript::onFrame() {
    Light* light = Lightcomponent.get();
    if (!light) return;
    if (TriggerLight) {
        if (!LightOn) fadeOut(*light);
        return;
    }
    // While the rig is away (a cutscene) the lamp keeps to the last distance it saw.
    GameObject* p = Player.get();
    if (p && p->activeInHierarchy()) Distance = distance(transform().position(), p->transform().position());
    if (Distance < availableDistance) brighten(*light);
    else fadeOut(*light);
}

void LightScript::onTriggerStay(Collider& other) {
    if (!TriggerLight || !other.gameObject().compareTag(tags::Player)) return;
    LightOn = true;
    if (Light* light = Lightcomponent.get()) brighten(*light);
}

void LightScript::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag(tags::Player)) LightOn = false;
}

// Steps of 0.03 do not add up exactly in floats: without the slack, 1.5 would take a
// 51st step down to -0.03 and a 51st step back up.
constexpr float kSlack = 1e-4f;

void LightScript::brighten(Light& light) const {
    light.setEnabled(true);
    if (light.intensity < Brightness - kSlack) light.intensity += kStep;
}

// The last step may end a little below zero; the light goes off on the next one.
void LightScript::fadeOut(Light& light) const {
    if (light.intensity > kSlack) light.intensity -= kStep;
    else light.setEnabled(false);
}

namespace {
const Registration reg = registerComponent<LightScript>("LightScript", [](auto& t) {
    t.field("availableDistance", &LightScript::availableDistance);
    t.field("TriggerLight", &LightScript::TriggerLight);
    t.field("Brightness", &LightScript::Brightness);
    t.field("Distance", &LightScript::Distance);
    t.field("Lightcomponent", &LightScript::Lightcomponent);
    t.field("Player", &LightScript::Player);
    t.field("LightOn", &LightScript::LightOn);
});
} // namespace

} // namespace vorgo
