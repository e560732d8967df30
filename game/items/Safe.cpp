#include "game/items/Safe.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

void Safe::EnterPass() {
    // Open: the keypad is done.
    if (IndexPass >= kDigits) return;
    const size_t at = static_cast<size_t>(IndexPass);
    if (EnterPassword.size() <= at) EnterPassword.resize(at + 1);
    EnterPassword[at] = Number;
    // A code set shorter than six digits cannot be matched past its end.
    if (at >= CorrectPassword.size() || CorrectPassword[at] != Number) {
        IndexPass = 0;
        return;
    }
    if (++IndexPass < kDigits) return;
    world().log().info("Password Entered");
    if (Animator* a = gameObject().getComponent<Animator>()) a->SetTrigger("Do");
}

namespace {
const Registration reg = registerComponent<Safe>("Safe", [](auto& t) {
    t.field("CorrectPassword", &Safe::CorrectPassword);
    t.field("EnterPassword", &Safe::EnterPassword);
    t.field("IndexPass", &Safe::IndexPass);
    t.field("Number", &Safe::Number);
    t.op("EnterPass", &Safe::EnterPass);
});
} // namespace

} // namespace vorgo
