// A world with a canvas and the UI system, and helpers to lay out elements and press.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace vorgo::test {

struct Box {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, pos{}, size{100, 100};
};

class UiFixture : public ::testing::Test {
protected:
    World world;
    Input input;
    UiSystem ui{world, input};
    GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = world.createObject("UI");
        addRegistered<Canvas>(*canvas);
    }

    // An element with a RectTransform and, unless told, an Image that catches pointers.
    GameObject* element(GameObject* parent, const char* name, Box b, bool image = true) {
        GameObject* o = world.createObject(name, parent);
        auto* rt = addRegistered<RectTransform>(*o);
        rt->anchorMin = b.anchorMin;
        rt->anchorMax = b.anchorMax;
        rt->pivot = b.pivot;
        rt->anchoredPosition = b.pos;
        rt->sizeDelta = b.size;
        if (image) addRegistered<Image>(*o);
        return o;
    }
    // A 100x100 box whose top-left corner is at screen pixel (x, y) on a 1280x720 canvas.
    GameObject* boxAt(GameObject* parent, const char* name, float x, float y, bool image = true) {
        return element(parent, name, {{0, 1}, {0, 1}, {0, 1}, {x, -y}, {100, 100}}, image);
    }

    void frame(const std::vector<PointerEvent>& events) {
        input.beginFrame();
        for (const auto& e : events) input.pointer(e);
        world.step(1.0f / 60);
    }
    static PointerEvent down(int id, float x, float y) { return {PointerEvent::Kind::Down, id, {x, y}}; }
    static PointerEvent move(int id, float x, float y) { return {PointerEvent::Kind::Move, id, {x, y}}; }
    static PointerEvent up(int id, float x, float y) { return {PointerEvent::Kind::Up, id, {x, y}}; }
};

} // namespace vorgo::test
