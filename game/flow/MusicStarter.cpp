/*
 * Activates the Music object when a collider tagged as the player enters; an empty reference is
 * ignored, and leaving does not switch it off.
 */
#include "game/flow/MusicStarter.h"

#include "engine/core/reflect.h"
#include "game/common/tags.h"

namespace vorgo {

void MusicStarter::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player)) return;
    if (GameObject* m = Music.get()) m->setActive(true);
}

namespace {
const Registration reg = registerComponent<MusicStarter>("MusicStarter", [](auto& t) {
    t.field("Music", &MusicStarter::Music);
});
} // namespace

} // namespace vorgo
