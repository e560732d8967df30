// The pages of a conversation, turned by its buttons and by clip events, and the cues for
// the speaking character's and the cutscene's controllers that go with them.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace vorgo {

class Animator;

class DialogueSystem : public Component {
public:
    // Per-object settings
    std::vector<ObjectRef> Text; // the pages, page 0 first
    ObjectRef Character;         // optional: the speaker, with a controller
    ObjectRef CutScene;          // optional: the cutscene, with a controller

    // Taken before the first frame, each only if its object is set
    ComponentRef<Animator> characterAnimator, cutSceneAnimator;

    void onStart() override;

    void Next();     // page 1 on, page 0 off
    void Desable();  // page 0 off
    void Talk();
    void Talk1();
    void Talk2();
    void AnimatorDo();
    void AnimatorEnd();
    void Animator1Do();
    void Animator1End();
    void Animator1Ok();
    void Animator1No();

private:
    void page(size_t index, bool on);
    void talk(const char* trigger);
};

} // namespace vorgo
