/*
 * When the player enters the trigger, this shows the ending panel, has the SaveWorldCondition
 * component on the game manager store the world, and then switches its own object off.
 */
#include "game/flow/Ending.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/tags.h"

namespace vorgo {

void Ending::onStart() { manager = world().findWithTag(tags::GameManager); }

void Ending::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player)) return;
    if (GameObject* p = EndingPanel.get()) p->setActive(true);
    // The world-condition component keeps the world flags; it sits on the game manager.
    if (GameObject* m = manager.get())
        if (Component* save = m->getComponentByTypeName("SaveWorldCondition")) {
            // callOp needs a binding context. SaveWorld is called with a null argument, so there
            // is no reference to resolve and both lookups can return null.
            struct NoRefs : BindContext {
                GameObject* resolveObject(std::string_view, std::string&) const override { return nullptr; }
                TemplateRef loadTemplate(std::string_view, std::string&) const override { return nullptr; }
            } none;
            callOp(*save, "SaveWorld", nullptr, none);
        }
    gameObject().setActive(false);
}

namespace {
const Registration reg = registerComponent<Ending>("Ending", [](auto& t) {
    t.field("EndingPanel", &Ending::EndingPanel);
});
} // namespace

} // namespace vorgo
