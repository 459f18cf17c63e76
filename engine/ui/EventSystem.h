#pragma once
// EventSystem: routes the frame's pointer events to the UI, right after the InputSystem applies
// them (input phase, Order -90).
//
// For each event it hit-tests the enabled screen-space canvases from the topmost down (see
// Canvas.h for the order; inside a canvas later siblings and children are on top) and takes the
// topmost active, enabled graphic with raycastTarget under the pointer, skipping graphics under a
// CanvasGroup that does not block raycasts and points clipped by a mask. Then, per pointer:
//   down:  OnPointerDown goes to the nearest object from the hit up that has a handler; that
//          object (or, lacking one, the nearest click handler) is the pressed object. The nearest
//          drag handler is told OnInitializePotentialDrag.
//   move:  once the pointer has moved pixelDragThreshold pixels from the press, the drag handler
//          gets OnBeginDrag and then OnDrag on every move. When the drag handler is not the pressed
//          object, the pressed object gets OnPointerUp and will not be clicked.
//   up:    OnPointerUp to the pressed object; OnPointerClick to it when the nearest click handler
//          under the release point is that same object; OnEndDrag to a dragging handler.
//   cancel: as up, without a click.
// Enter and exit go to the objects the pointer comes over and leaves (for a touch, the press
// enters and the release leaves).
//
// A widget that cannot act (a button that is not interactable) still takes the pointer if its
// graphic is a raycast target, so nothing under it reacts. Handlers are called inside the engine's
// exception guard; they may destroy or deactivate objects.

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
struct PointerEvent;

class EventSystem : public RuntimeSubsystem {
public:
    explicit EventSystem(Runtime& runtime);

    // The current Runtime's event system (created on first use).
    static EventSystem& Current();
    static EventSystem* CurrentOrNull();

    // Pixels a pressed pointer must move before a drag begins.
    float pixelDragThreshold = 10.0f;

    int Order() const override { return -90; }
    void OnInput() override;

    // Routes one pointer event. OnInput calls this for each of the frame's events.
    void ProcessPointerEvent(const PointerEvent& event);

    // The topmost raycast target under a screen point; invalid when the point hits no UI.
    RaycastResult Raycast(const Vector2& screenPoint);
    // Every raycast target under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint);
    // Whether the pointer (any pointer when -1) is currently over a UI raycast target.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The state of a pointer that has been seen; null otherwise. Valid until the next event.
    const PointerEventData* GetPointerData(int pointerId) const;

    // Canvases register while enabled.
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // Fits every root canvas to the screen.
    void UpdateCanvases();
    // Enabled screen-space canvases that have a place of their own in the sorting order, topmost
    // first (the order hit tests walk; the renderer draws them in reverse).
    std::vector<Canvas*> SortedScreenCanvases();

private:
    struct DrawRoot {
        Canvas* canvas;
        int tier;  // 1 overlay, 0 camera
        int order;
        int hierarchyRank;
    };
    std::vector<DrawRoot> SortedDrawRoots();
    void CollectHits(const Vector2& point, std::vector<RaycastResult>& out, bool firstOnly);

    void OnDown(PointerEventData& data, const Vector2& position);
    void OnMove(PointerEventData& data, const Vector2& position);
    void OnRelease(PointerEventData& data, const Vector2& position, bool allowClick);
    void ProcessDrag(PointerEventData& data);
    void UpdateHover(PointerEventData& data, GameObject* over);

    std::vector<Ref<Canvas>> canvases_;
    std::map<int, PointerEventData> pointers_;
    std::map<int, bool> pressed_;
};

}  // namespace engine
