/*
 * Loads the main menu scene once, when the component starts; without a scene loader it does
 * nothing.
 */
#include "game/flow/MenuStarter.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/names.h"

namespace vorgo {

void MenuStarter::onStart() {
    if (auto* scenes = world().services().scenes) scenes->loadScene(scenes::MainMenu);
}

namespace {
const Registration reg = registerComponent<MenuStarter>("MenuStarter", [](auto&) {});
} // namespace

} // namespace vorgo
