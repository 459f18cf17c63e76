/*
 * Builds UI objects in code and plays finger gestures on them. A test makes a canvas first, hangs
 * rects under it, adds the components it wants to try, and then sends gestures. A gesture helper
 * hands its event to the InputSystem of the running runtime and then runs a frame, so the effects
 * can be checked as soon as the helper returns. The probe component at the end turns the handler
 * calls it gets into a list of short words, which lets a test compare a whole gesture at once.
 */
#pragma once
// Helpers for UI tests: a headless Runtime (its default screen is portrait 1080 x 1920), UI objects
// built in code, and pointer gestures fed through the InputSystem as a device would.

#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "support/RuntimeFixture.h"

namespace uitest {

class UiFixture : public testsupport::RuntimeFixture {
public:
    UiFixture() = default;
    explicit UiFixture(engine::RuntimeOptions options) : RuntimeFixture(std::move(options)) {}

    // The cast is unchecked, so `go` must own a RectTransform, as objects made by CreateUI do
    // here.
    static engine::RectTransform* Rect(engine::GameObject* go) {
        return static_cast<engine::RectTransform*>(go->transform());
    }

protected:
    engine::InputSystem& input() { return runtime().Get<engine::InputSystem>(); }

    // A screen-space overlay canvas.
    engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject* go = engine::GameObject::CreateUI(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        // Lays the root out directly, without waiting for a frame, because tests go on to build
        // children under it before the first Step.
        canvas->UpdateRootLayout();
        return go;
    }

    // A UI object centred on its parent's centre, offset by `position`.
    static engine::GameObject* MakeRect(engine::GameObject* parent, const std::string& name,
                                        engine::Vector2 position, engine::Vector2 size) {
        engine::GameObject* go = engine::GameObject::CreateUI(name, parent->transform());
        Rect(go)->SetSizeDelta(size);
        // Neither anchors nor pivot are set here, so the centring rests on the defaults that
        // CreateUI gives.
        Rect(go)->SetAnchoredPosition(position);
        return go;
    }

    // A UI object covering its parent.
    static engine::GameObject* MakeStretched(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* go = engine::GameObject::CreateUI(name, parent->transform());
        Rect(go)->SetAnchors(engine::Vector2::zero, engine::Vector2::one);
        // With the anchors on the parent's corners the size delta is a difference from the
        // parent's size, so zero means exactly as large.
        Rect(go)->SetSizeDelta(engine::Vector2::zero);
        return go;
    }

    template <class T>
    static T* WithImage(engine::GameObject* go) {
        // The image goes on before T, so it is already there if T looks for it while being added.
        go->AddComponent<engine::Image>();
        return go->AddComponent<T>();
    }

    void Press(engine::Vector2 at, int pointer = 0) {
        input().PointerDown(pointer, at);
        Step();
    }
    void Move(engine::Vector2 to, int pointer = 0) {
        input().PointerMove(pointer, to);
        Step();
    }
    void Release(engine::Vector2 at, int pointer = 0) {
        input().PointerUp(pointer, at);
        Step();
    }
    void Tap(engine::Vector2 at, int pointer = 0) {
        Press(at, pointer);
        Release(at, pointer);
    }
    // Press, move in `steps` moves to `to`, keep holding.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 4, int pointer = 0) {
        Press(from, pointer);
        // The cast keeps the division out of integers. From (0,0) to (100,0) in 4 steps the moves
        // go to x = 25, 50, 75 and 100, one frame apart. With `steps` at 0 there is just the
        // press. The caller ends the gesture with Release.
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * (static_cast<float>(i) / steps), pointer);
    }
};

// Records the pointer events its object receives, in order.
class PointerProbe : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    // OnDrag adds one entry per call, so several "drag" entries may stand between "begin" and
    // "end".
    std::vector<std::string> events;
    void OnPointerDown(engine::PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(engine::PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(engine::PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(engine::PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(engine::PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { events.push_back("end"); }
};

}  // namespace uitest
