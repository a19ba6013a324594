/*
 * Gives UI tests a world stepped by hand, a screen of known size, cleared input and the default
 * bindings. A test makes a canvas, hangs rectangles under it, then injects pointer or key events;
 * each injection is followed by one step, so its effect can be checked as soon as the call
 * returns. Input, axes, bindings and the UI context are reached through static calls, so the
 * constructor sets them afresh for each test.
 */
#pragma once

#include "platform/input/AxisRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiContext.h"
#include "support/TestWorld.h"

#include <string>

/// A test world with the UI running on a 1920x1080 screen (canvas units are pixels there).
class UiFixture {
public:
    UiFixture() {
        platform::Input::Reset();
        platform::AxisRegistry::Joystick().Clear();
        platform::AxisRegistry::Virtual().Clear();
        platform::InputBindings::Set(platform::InputBindings::Defaults());
        platform::UiContext::Get().SetScreenSize(1920, 1080);
        // Members are initialised before this body runs, so the world already exists here although
        // `test` is declared last.
        platform::UiContext::Get().Install(test.world());
    }
    // Runs while `test` still exists, since a destructor's body comes before the destruction of
    // members.
    ~UiFixture() { platform::Input::Reset(); }

    platform::Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
        auto* object = platform::GameObject::Create(name);
        object->AddComponent<platform::RectTransform>();
        auto* canvas = object->AddComponent<platform::Canvas>();
        canvas->sortOrder = sortOrder;
        return canvas;
    }
    /// A UI object whose rectangle is centred at `centre` (canvas units from the lower-left
    /// corner of a full-screen parent) with this size.
    platform::GameObject* MakeRect(const std::string& name, platform::GameObject* parent,
                                   platform::Vector2 centre, platform::Vector2 size) {
        return MakeRect(name, parent->transform(), centre, size);
    }
    platform::GameObject* MakeRect(const std::string& name, platform::Component* parent,
                                   platform::Vector2 centre, platform::Vector2 size) {
        auto* object = platform::GameObject::Create(name, parent->transform());
        auto* rect = object->AddComponent<platform::RectTransform>();
        // With both anchors on the parent's lower-left corner, the position counts from there and
        // sizeDelta is the whole size: {960, 540} with {200, 20} and a middle pivot spans x 860 to
        // 1060. With another pivot, that pivot point lies at `centre` instead of the middle.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = centre;
        rect->sizeDelta = size;
        return object;
    }

    void Down(platform::Vector2 at, int finger = 1) {
        platform::Input::InjectPointerDown(finger, at);
        test.Step();
    }
    void Move(platform::Vector2 at, int finger = 1) {
        platform::Input::InjectPointerMove(finger, at);
        test.Step();
    }
    void Up(platform::Vector2 at, int finger = 1) {
        platform::Input::InjectPointerUp(finger, at);
        test.Step();
    }
    void Key(const char* name, bool down) {
        platform::Input::InjectKey(name, down);
        test.Step();
    }

    testing_support::TestWorld test;
};
