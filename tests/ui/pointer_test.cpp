/*
 * Feeds pointer events through the input and the UI system and checks who receives them: which
 * element is hit, when a press becomes a click, how drags stay with their handler and how a slider
 * turns x into a value. Events go in through frame(), which hands over one batch and steps the
 * world once, so the batching matters as well as the order. Pointer 0 is the mouse and the other
 * ids are fingers. The fixtures place 100x100 boxes by their top-left pixel.
 */
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace vorgo::test {
namespace {

// Records what a raw pointer handler hears, as "down 1 (10,20)" lines.
class Pad : public Component, public PointerHandler {
public:
    // One entry per call in order of arrival, so tests can compare the whole history at once.
    std::vector<std::string> heard;
    void onPointerDown(const PointerData& p) override { note("down", p); }
    void onDrag(const PointerData& p) override { note("drag", p); }
    void onPointerUp(const PointerData& p) override { note("up", p); }

private:
    // Adds the delta and the press position to each line, as in "drag 1 (15,10) d(5,0) from
    // (10,10)". Coordinates are cut to int, so tests should use whole pixels.
    void note(const char* what, const PointerData& p) {
        auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
        heard.push_back(std::string(what) + " " + std::to_string(p.id) + " (" + n(p.position.x) + "," + n(p.position.y) +
                        ") d(" + n(p.delta.x) + "," + n(p.delta.y) + ") from (" + n(p.pressPosition.x) + "," +
                        n(p.pressPosition.y) + ")");
    }
};

using Hits = UiFixture;

TEST_F(Hits, TopMostTargetWinsAndInactiveOrNonTargetsAreSkipped) {
    GameObject* back = boxAt(canvas, "Back", 0, 0);
    GameObject* front = boxAt(canvas, "Front", 50, 0);        // later sibling: on top
    GameObject* child = boxAt(back, "Child", 0, 50);         // child of the earlier one
    // Hidden, Glass and OffImage cover Back exactly and come later, so each would win at (10,10)
    // if it counted. They are ruled out by an inactive object, a cleared raycastTarget and a
    // disabled Image in turn.
    GameObject* hidden = boxAt(canvas, "Hidden", 0, 0);
    hidden->setActive(false);
    GameObject* glass = boxAt(canvas, "Glass", 0, 0);
    glass->getComponent<Image>()->raycastTarget = false;
    GameObject* offImage = boxAt(canvas, "OffImage", 0, 0);
    offImage->getComponent<Image>()->setEnabled(false);
    GameObject* label = boxAt(canvas, "Label", 300, 0, false);
    // A Text is no target by default, which is why (310,10) hits nothing; Catcher below opts in.
    label->addComponent<Text>();
    GameObject* catcher = boxAt(canvas, "Catcher", 400, 0, false);
    catcher->addComponent<Text>()->raycastTarget = true;

    struct Case { float x, y; GameObject* want; };
    // At (60,60) Back, Front and Child overlap. Child belongs to Back's subtree, so all of it lies
    // below the later sibling Front. Front spans x 50 to 150, which leaves (160,10) empty.
    const Case cases[] = {
        {10, 10, back}, {60, 10, front}, {10, 60, child}, {60, 60, front}, {99, 99, front},
        {160, 10, nullptr}, {310, 10, nullptr}, {410, 10, catcher}, {-1, 10, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui.hitTest({c.x, c.y}), c.want) << c.x << "," << c.y;
}

TEST_F(Hits, CanvasesStackBySortingOrderThenSceneOrder) {
    GameObject* low = boxAt(canvas, "Low", 0, 0);
    GameObject* second = world.createObject("UI2");
    addRegistered<Canvas>(*second);
    GameObject* same = boxAt(second, "Same", 0, 0);
    EXPECT_EQ(ui.hitTest({10, 10}), same);   // equal order: the later canvas
    // A higher sortingOrder beats the later position in the scene.
    canvas->getComponent<Canvas>()->sortingOrder = 1;
    EXPECT_EQ(ui.hitTest({10, 10}), low);
    // Disabling the canvas component takes its elements out of hit testing while the objects stay
    // active.
    canvas->getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(ui.hitTest({10, 10}), same);
}

// Adds a button covering pixels 100 to 200 in both directions and a listener that counts its
// clicks. The button has no Image of its own, so a hit lands on its child Face and has to bubble
// up.
class Clicks : public UiFixture {
protected:
    Button* button = nullptr;
    int clicks = 0;
    void SetUp() override {
        // Must come first, because it creates the canvas that the button is placed on.
        UiFixture::SetUp();
        GameObject* b = boxAt(canvas, "Button", 100, 100, false);
        button = addRegistered<Button>(*b);
        button->addListener([this] { ++clicks; });
        // The visible part is a child image; presses bubble up to the button.
        boxAt(b, "Face", 0, 0);
    }
};

TEST_F(Clicks, ClickOnReleaseOverTheButtonOnly) {
    struct Case {
        const char* name;
        // Each inner list is delivered within a single frame.
        std::vector<std::vector<PointerEvent>> frames;
        bool interactable, enabled;
        int want;
    };
    // Only the press and the release positions decide. In outAndBackIn the pointer leaves for
    // (400,400) but is released at (120,120), inside the button, so it clicks. In
    // pressedOutsideReleasedIn the press began elsewhere, so it does not.
    const Case cases[] = {
        {"tap", {{down(1, 150, 150)}, {up(1, 150, 150)}}, true, true, 1},
        {"tapInOneFrame", {{down(1, 150, 150), up(1, 150, 150)}}, true, true, 1},
        {"releasedOutside", {{down(1, 150, 150)}, {move(1, 400, 400)}, {up(1, 400, 400)}}, true, true, 0},
        {"outAndBackIn", {{down(1, 150, 150)}, {move(1, 400, 400)}, {move(1, 120, 120), up(1, 120, 120)}}, true, true, 1},
        {"pressedOutsideReleasedIn", {{down(1, 10, 10)}, {up(1, 150, 150)}}, true, true, 0},
        {"notInteractable", {{down(1, 150, 150)}, {up(1, 150, 150)}}, false, true, 0},
        {"disabled", {{down(1, 150, 150)}, {up(1, 150, 150)}}, true, false, 0},
        {"mouse", {{down(0, 150, 150)}, {up(0, 150, 150)}}, true, true, 1},
    };
    for (const Case& c : cases) {
        // All rows share one button, so the count and both flags are set afresh for each.
        clicks = 0;
        button->interactable = c.interactable;
        button->setEnabled(c.enabled);
        for (const auto& f : c.frames) frame(f);
        EXPECT_EQ(clicks, c.want) << c.name;
        // Holds for every row: once the pointer is up no press may linger, or it would leak into
        // the next row.
        EXPECT_FALSE(button->isPressed()) << c.name;
    }
}

TEST_F(Clicks, PressedWhileHeldAndHoveredUnderTheMouse) {
    // Pointer 2 is a finger, so this shows the pressed state without any hover.
    frame({down(2, 150, 150)});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->currentTint(), button->pressedColor);
    frame({up(2, 150, 150)});
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->isHovered());   // fingers do not hover
    // A mouse move with no button down is enough to hover.
    frame({move(0, 150, 150)});
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(button->currentTint(), button->highlightedColor);
    frame({move(0, 600, 600)});
    EXPECT_FALSE(button->isHovered());
}

TEST_F(Clicks, DeactivatedWhileHeldForgetsThePress) {
    frame({down(1, 150, 150)});
    // The object goes inactive between press and release, so the release finds no active button.
    // After it is switched back on, the old press must not come back.
    button->gameObject().setActive(false);
    frame({up(1, 150, 150)});
    button->gameObject().setActive(true);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(Clicks, ScriptedClickOnlyOnAnUsableButton) {
    // The result tells whether a click took place. The count stays at 1 through the three refusals
    // that follow: no button, not interactable, inactive.
    EXPECT_TRUE(ui.click(button->gameObject()));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui.click(*canvas));               // no button there
    button->interactable = false;
    EXPECT_FALSE(ui.click(button->gameObject()));
    button->interactable = true;
    button->gameObject().setActive(false);
    EXPECT_FALSE(ui.click(button->gameObject()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Clicks, ListenersRunInOrderAndOwnedOnesGoWithTheirOwner) {
    std::vector<std::string> order;
    // Drops the counting listener from SetUp so that only the ones added here run.
    button->removeAllListeners();
    GameObject* ownerObject = world.createObject("Owner");
    // Pad serves here only as a component that can own a listener; no pointer event is sent to it.
    Component* owner = ownerObject->addComponent<Pad>();
    button->addListener([&] { order.push_back("first"); });
    button->addListener(*owner, [&] { order.push_back("owned"); });
    // This changes the listener list while click() is running through it. The first click must not
    // reach "late"; the second one does, and adds another "late" that it does not run either.
    button->addListener([&] {
        order.push_back("last");
        // Added during a click: heard from the next click on.
        button->addListener([&] { order.push_back("late"); });
    });
    button->click();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "owned", "last"}));

    order.clear();
    world.remove(owner);
    // A step runs between removing the owner and the next click. After it "owned" is gone and the
    // others keep their order.
    world.step(1.0f / 60);
    button->click();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "last", "late"}));

    order.clear();
    button->removeAllListeners();
    button->click();
    EXPECT_TRUE(order.empty());
}

TEST_F(Clicks, ACapturedMouseReachesNoElementAndLetsGoOfItsPress) {
    input.cursor().setSupported(true);
    // Captured for the frames that follow a frame that held it.
    auto capturedFrame = [&](const std::vector<PointerEvent>& events) {
        // Held again before each frame, since one hold does not last.
        input.cursor().hold();
        frame(events);
    };
    frame({move(0, 150, 150), down(0, 150, 150)});
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(button->isHovered());
    // No release event is sent here; the capture alone ends the press and the hover.
    capturedFrame({});
    EXPECT_FALSE(button->isPressed()) << "the press is let go";
    EXPECT_FALSE(button->isHovered());
    // The late release must not count as a click, although it is over the button where the press
    // began.
    capturedFrame({up(0, 150, 150)});
    // A whole press and release under capture, to show that new mouse presses are ignored too.
    capturedFrame({move(0, 150, 150), down(0, 150, 150)});
    capturedFrame({up(0, 150, 150)});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui.pressedObject(0), nullptr);
    // The capture concerns pointer 0 only, so a finger clicks as usual in the same state.
    capturedFrame({down(1, 150, 150)});
    capturedFrame({up(1, 150, 150)});
    EXPECT_EQ(clicks, 1) << "fingers still tap";

    frame({});   // the last hold: captured through this frame
    frame({down(0, 150, 150)});
    frame({up(0, 150, 150)});
    EXPECT_EQ(clicks, 2) << "freed, the mouse clicks again";
}

using Drags = UiFixture;

TEST_F(Drags, TwoPointersDragTwoHandlersIndependently) {
    Pad* left = boxAt(canvas, "Left", 0, 0)->addComponent<Pad>();
    Pad* right = boxAt(canvas, "Right", 500, 0)->addComponent<Pad>();
    frame({down(1, 10, 10), down(2, 510, 20)});
    // The moves arrive in the opposite order to the presses, so routing must go by pointer id.
    frame({move(2, 530, 25), move(1, 15, 10)});
    EXPECT_EQ(ui.pressedObject(1), &left->gameObject());
    // Stops the test before the next line dereferences a null pointer.
    ASSERT_NE(ui.pointer(2), nullptr);
    EXPECT_EQ(ui.pointer(2)->position, Vec2(530, 25));
    // The up event carries the movement since the last position: (900,700) - (15,10) = (885,690).
    // No drag is reported for it.
    frame({up(1, 900, 700)});   // wherever it is released, the pressed handler hears it
    // The move already used up the 10 px, so the up in the same frame has a delta of (0,0).
    frame({move(2, 540, 25), up(2, 540, 25)});
    EXPECT_EQ(left->heard, (std::vector<std::string>{"down 1 (10,10) d(0,0) from (10,10)",
                                                     "drag 1 (15,10) d(5,0) from (10,10)",
                                                     "up 1 (900,700) d(885,690) from (10,10)"}));
    EXPECT_EQ(right->heard, (std::vector<std::string>{"down 2 (510,20) d(0,0) from (510,20)",
                                                      "drag 2 (530,25) d(20,5) from (510,20)",
                                                      "drag 2 (540,25) d(10,0) from (510,20)",
                                                      "up 2 (540,25) d(0,0) from (510,20)"}));
    // A finger is forgotten once it is lifted.
    EXPECT_EQ(ui.pointer(1), nullptr);
}

TEST_F(Drags, PressesBubbleToTheNearestHandlerOnly) {
    GameObject* panel = boxAt(canvas, "Panel", 0, 0);
    Pad* outer = panel->addComponent<Pad>();
    GameObject* knob = boxAt(panel, "Knob", 0, 0);
    Pad* inner = knob->addComponent<Pad>();
    // Icon lies on top and takes the hit. The search then goes up through its parents and stops at
    // Knob, so Panel hears nothing.
    boxAt(knob, "Icon", 0, 0);   // the hit: no handler of its own
    frame({down(3, 20, 20), up(3, 20, 20)});
    // Two entries, the down and the up.
    EXPECT_EQ(inner->heard.size(), 2u);
    EXPECT_TRUE(outer->heard.empty());
    inner->setEnabled(false);    // a disabled handler passes the press on
    frame({down(3, 20, 20)});
    // One entry, as this press has not been released.
    EXPECT_EQ(outer->heard.size(), 1u);
}

TEST_F(Drags, EventTriggerHearsThePressAtOnce) {
    auto* trigger = addRegistered<EventTrigger>(*boxAt(canvas, "Throw", 0, 0));
    std::vector<std::string> heard;
    trigger->addPointerDown([&](const PointerData& p) { heard.push_back("down " + std::to_string(p.id)); });
    trigger->addDrag([&](const PointerData&) { heard.push_back("drag"); });
    trigger->addPointerUp([&](const PointerData&) { heard.push_back("up"); });
    frame({down(4, 50, 50)});
    // Checked before any release, so the down must be passed on in the frame it arrives.
    EXPECT_EQ(heard, (std::vector<std::string>{"down 4"}));
    frame({move(4, 60, 50)});
    // The release is far outside the 100 px box and still reaches the trigger that took the press.
    frame({up(4, 500, 500)});
    EXPECT_EQ(heard, (std::vector<std::string>{"down 4", "drag", "up"}));
}

class Sliders : public UiFixture {
protected:
    Slider* slider = nullptr;
    std::vector<float> heard;
    void SetUp() override {
        UiFixture::SetUp();
        // 200 px wide from x = 100.
        GameObject* o = element(canvas, "Sens", {{0, 1}, {0, 1}, {0, 1}, {100, -100}, {200, 40}});
        slider = addRegistered<Slider>(*o);
        // The range of 10 over 200 px makes 20 px per unit. The fields are written directly and
        // before the listener is added, so `heard` starts empty.
        slider->minValue = 1;
        slider->maxValue = 11;
        slider->value = 1;
        slider->addListener([this](float v) { heard.push_back(v); });
    }
};

TEST_F(Sliders, PressAndDragSetTheValueFromX) {
    frame({down(1, 150, 120)});
    // (150 - 100) / 200 = 0.25 of the way, and 1 + 0.25 * 10 = 3.5.
    EXPECT_FLOAT_EQ(slider->value, 3.5f);
    frame({move(1, 250, 300)});   // off the rect vertically: still dragging
    // (250 - 100) / 200 = 0.75 gives 8.5; y is ignored once the drag has begun.
    EXPECT_FLOAT_EQ(slider->value, 8.5f);
    frame({move(1, 1000, 120)});
    EXPECT_FLOAT_EQ(slider->value, 11);
    // Past the left end the value is held at the minimum. The move and the release share a
    // position, so the 1 is heard once.
    frame({move(1, -50, 120), up(1, -50, 120)});
    EXPECT_FLOAT_EQ(slider->value, 1);
    EXPECT_EQ(heard, (std::vector<float>{3.5f, 8.5f, 11, 1}));
}

TEST_F(Sliders, SetValueClampsRoundsAndNotifiesOnChangeOnly) {
    struct Case { float set; bool whole; float want; bool notified; };
    // Rows build on each other, since each starts from the value the last one left. What counts is
    // the value after clamping and rounding: 4.2 becomes 4, which the slider already holds, so
    // nobody is told. Reordering the rows would change the expected results.
    const Case cases[] = {
        {5, false, 5, true},    {5, false, 5, false},   {20, false, 11, true}, {-3, false, 1, true},
        {4.4f, true, 4, true},  {4.2f, true, 4, false}, {4.6f, true, 5, true}, {12, true, 11, true},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the size below is the number of calls made by this one
        // setValue.
        heard.clear();
        slider->wholeNumbers = c.whole;
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value, c.want) << c.set;
        EXPECT_EQ(heard.size(), c.notified ? 1u : 0u) << c.set;
    }
}

} // namespace
} // namespace vorgo::test
