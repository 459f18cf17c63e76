#pragma once
// SnapScrollList: a list of entries scrolled by dragging that always comes to rest with one entry
// centred in the viewport (this object's rectangle). The entry nearest the centre is the selected
// one; onSelectedIndexChanged(index) is raised whenever it changes (while dragging, coasting,
// snapping or scrolling by code).
//
// The entries come from an attached data list (SetDataList); the cells are the SnapListCell
// children of `content`, reused as the list scrolls, each placed at its entry's position and asked
// to draw it. `content` is kept centred on the viewport (anchors and pivot at the middle) and
// moved by the list. Entries are `cellSize` long with `spacing` between them, top to bottom
// (Vertical) or left to right (Horizontal).
//
// After a drag the list coasts (inertia) and then snaps to the nearest entry over snapDuration.
// ScrollToIndex and the steps move it by code; while such a scroll runs, isAutoScrolling() is true
// (also during the selection changes a jump by code raises). All motion runs on the real clock.

#include <memory>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button;
class RectTransform;
class SnapListCell;
class SnapListDataBase;

enum class SnapScrollDirection { Vertical, Horizontal };
ENGINE_ENUM(SnapScrollDirection, Vertical, Horizontal)

class SnapScrollList : public Component,
                       public IInitializePotentialDragHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    Ref<RectTransform> content;
    SnapScrollDirection direction = SnapScrollDirection::Vertical;
    float cellSize = 100.0f;
    float spacing = 0.0f;
    float snapDuration = 0.2f;
    float stepDuration = 0.2f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UIEvent<int> onSelectedIndexChanged;

    // Attaches the data list (shared with whoever fills it). Call RefreshData after changing it.
    void SetDataList(std::shared_ptr<const SnapListDataBase> data);
    const SnapListDataBase* dataList() const { return data_.get(); }
    int entryCount() const;

    // Re-reads the data list: keeps the position within the entries and redraws every cell.
    void RefreshData();
    // Scrolls so that entry `index` (clamped to the entries) is centred: at once when `duration`
    // is 0, else animated over `duration` seconds.
    void ScrollToIndex(int index, float duration = 0.0f);
    // The entry nearest the centre; -1 when there are no entries.
    int GetNowSelectedIndex() const;
    // A scroll by code (ScrollToIndex, a step) is running.
    bool isAutoScrolling() const { return autoScrolling_; }
    // Steps one entry back (unless at the first) and makes `btnNext` interactable; animated.
    void ScrollPrevious(Button* btnPrevious, Button* btnNext);
    // Steps one entry forward (unless at the last) and makes `btnPrevious` interactable; animated.
    void ScrollNext(Button* btnPrevious, Button* btnNext);

    // Position in entries: 2.5 is halfway between entries 2 and 3.
    float scrollPosition() const { return position_; }
    bool isDragging() const { return dragging_; }
    bool isSnapping() const { return animating_ && !autoScrolling_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    float stride() const { return cellSize + spacing; }
    int axis() const { return direction == SnapScrollDirection::Vertical ? 1 : 0; }
    // Pointer travel along the list's axis (in viewport units) that moves forward through entries.
    float ForwardTravel(const Vector2& local) const;
    float Clamped(float position) const;
    // Moves the list and its cells; with `redrawAll` every cell draws its entry again.
    void SetPosition(float position, bool redrawAll = false);
    void AnimateTo(float target, float duration, bool byCode);
    void StopMotion();
    void UpdateCells(bool redrawAll);
    void ReportSelection();
    void CollectCells();

    std::shared_ptr<const SnapListDataBase> data_;
    std::vector<Ref<SnapListCell>> cells_;
    float position_ = 0.0f;
    int lastSelected_ = -1;
    bool dragging_ = false;
    float dragStartPosition_ = 0.0f;
    float pointerStart_ = 0.0f;
    float velocity_ = 0.0f;  // entries per second
    float previousPosition_ = 0.0f;
    bool animating_ = false;
    bool autoScrolling_ = false;
    float animFrom_ = 0.0f;
    float animTo_ = 0.0f;
    float animTime_ = 0.0f;
    float animDuration_ = 0.0f;
};

}  // namespace engine
