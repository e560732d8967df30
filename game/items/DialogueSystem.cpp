/*
 * Swaps the first two pages of a conversation and passes named triggers to two animation
 * controllers. onStart looks the controllers up once, and every cue goes through fire, which does
 * nothing when a controller is absent, so a conversation can run with either, both or neither. No
 * current page is kept: the page methods work on fixed indices.
 */
#include "game/items/DialogueSystem.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "game/common/objects.h"

namespace vorgo {

namespace {

// Null both for an empty reference and for an object that has no Animator.
Animator* controllerOf(const ObjectRef& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<Animator>() : nullptr;
}

void fire(const ComponentRef<Animator>& a, const char* trigger) {
    if (Animator* an = a.get()) an->SetTrigger(trigger);
}

} // namespace

// A Character or CutScene set after this point gets no cues, because fire uses only the references
// taken here.
void DialogueSystem::onStart() {
    if (Character) characterAnimator = controllerOf(Character);
    if (CutScene) cutSceneAnimator = controllerOf(CutScene);
}

// A conversation with fewer pages than a button expects skips the missing one.
void DialogueSystem::page(size_t index, bool on) {
    if (index < Text.size()) setShown(Text[index], on);
}

// Repeating the call changes nothing further. With a single page in Text, page 1 is out of range
// and page 0 still goes off.
void DialogueSystem::Next() {
    page(1, true);
    page(0, false);
}

void DialogueSystem::Desable() { page(0, false); }

// Sends the same trigger to both controllers, so each needs to know it by that name; the methods
// named Animator reach only one of them.
void DialogueSystem::talk(const char* trigger) {
    fire(characterAnimator, trigger);
    fire(cutSceneAnimator, trigger);
}

void DialogueSystem::Talk() { talk("Talk"); }
void DialogueSystem::Talk1() { talk("Talk1"); }
void DialogueSystem::Talk2() { talk("Talk2"); }
void DialogueSystem::AnimatorDo() { fire(characterAnimator, "Do"); }
void DialogueSystem::AnimatorEnd() { fire(characterAnimator, "End"); }
void DialogueSystem::Animator1Do() { fire(cutSceneAnimator, "Do"); }
void DialogueSystem::Animator1End() { fire(cutSceneAnimator, "End"); }
void DialogueSystem::Animator1Ok() { fire(cutSceneAnimator, "Ok"); }
void DialogueSystem::Animator1No() { fire(cutSceneAnimator, "No"); }

namespace {
const Registration reg = registerComponent<DialogueSystem>("DialogueSystem", [](auto& t) {
    t.field("Text", &DialogueSystem::Text);
    t.field("Character", &DialogueSystem::Character);
    t.field("CutScene", &DialogueSystem::CutScene);
    t.op("Next", &DialogueSystem::Next);
    t.op("Desable", &DialogueSystem::Desable);
    t.op("Talk", &DialogueSystem::Talk);
    t.op("Talk1", &DialogueSystem::Talk1);
    t.op("Talk2", &DialogueSystem::Talk2);
    t.op("AnimatorDo", &DialogueSystem::AnimatorDo);
    t.op("AnimatorEnd", &DialogueSystem::AnimatorEnd);
    t.op("Animator1Do", &DialogueSystem::Animator1Do);
    t.op("Animator1End", &DialogueSystem::Animator1End);
    t.op("Animator1Ok", &DialogueSystem::Animator1Ok);
    t.op("Animator1No", &DialogueSystem::Animator1No);
});
} // namespace

} // namespace vorgo
