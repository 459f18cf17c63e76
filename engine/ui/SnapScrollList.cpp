/*
 * Scrolls a pool of cells over a data list, with position_ counted in entries as the one source of
 * truth. Dragging, animation, coasting and jumps by code all move it through SetPosition, which
 * shifts the content, reassigns cells and then reports a changed selection. LateUpdate runs the
 * motion over time, and AnimateTo and StopMotion switch between its modes. Attach data with
 * SetDataList first, then call RefreshData, since attaching alone redraws nothing.
 */
#include "engine/ui/SnapScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SnapListCell.h"
#include "engine/ui/SnapListData.h"
#include "engine/ui/UIEventCodec.h"

namespace engine {

namespace {
constexpr Vector2 kMiddle{0.5f, 0.5f};
// Below this speed (entries per second) a coasting list settles on the nearest entry.
constexpr float kSettleSpeed = 2.0f;
}  // namespace

void SnapScrollList::Awake() {
    if (RectTransform* c = content.Get()) {
        c->SetAnchors(kMiddle, kMiddle);
        c->SetPivot(kMiddle);
    }
    // Cells must be collected before the update, which does nothing with an empty pool.
    CollectCells();
    UpdateCells(true);
}

void SnapScrollList::CollectCells() {
    cells_.clear();
    RectTransform* c = content.Get();
    if (!c) return;
    // Children without a SnapListCell are skipped. Child order decides each cell's slot in the
    // pool.
    for (int i = 0; i < c->childCount(); ++i) {
        if (SnapListCell* cell = c->GetChild(i)->gameObject()->GetComponent<SnapListCell>()) {
            cell->list_ = this;
            cells_.emplace_back(cell);
        }
    }
}

void SnapScrollList::SetDataList(std::shared_ptr<const SnapListDataBase> data) {
    data_ = std::move(data);
}

int SnapScrollList::entryCount() const {
    return data_ ? data_->Count() : 0;
}

int SnapScrollList::GetNowSelectedIndex() const {
    const int count = entryCount();
    if (count == 0) return -1;
    // The clamp matters when the data has shrunk: position 9 with 4 entries gives 3. Halves round
    // up, so 2.5 selects entry 3.
    return std::clamp(static_cast<int>(std::lround(position_)), 0, count - 1);
}

float SnapScrollList::Clamped(float position) const {
    const int count = entryCount();
    return count == 0 ? 0.0f : std::clamp(position, 0.0f, static_cast<float>(count - 1));
}

void SnapScrollList::RefreshData() {
    // Children are gathered again only when no cells are held, so a cell added to a filled pool is
    // not picked up here.
    if (cells_.empty()) CollectCells();
    SetPosition(Clamped(position_), true);
}

void SnapScrollList::ScrollToIndex(int index, float duration) {
    const int count = entryCount();
    if (count == 0) return;
    const float target = static_cast<float>(std::clamp(index, 0, count - 1));
    if (duration <= 0.0f) {
        // Has to come before the flag is set, because StopMotion clears autoScrolling_.
        StopMotion();
        autoScrolling_ = true;
        SetPosition(target);
        autoScrolling_ = false;
        return;
    }
    AnimateTo(target, duration, true);
}

void SnapScrollList::ScrollPrevious(Button* /*btnPrevious*/, Button* btnNext) {
    // During a scroll by code the step counts from its target, so quick presses add up: moving
    // from 3 to 2, another press heads for 1. An empty list gives -1 and stops at the next check.
    const int from = autoScrolling_ ? static_cast<int>(std::lround(animTo_)) : GetNowSelectedIndex();
    if (from <= 0) return;
    if (btnNext) btnNext->interactable = true;
    ScrollToIndex(from - 1, stepDuration);
}

void SnapScrollList::ScrollNext(Button* btnPrevious, Button* /*btnNext*/) {
    const int from = autoScrolling_ ? static_cast<int>(std::lround(animTo_)) : GetNowSelectedIndex();
    if (from < 0 || from >= entryCount() - 1) return;
    if (btnPrevious) btnPrevious->interactable = true;
    ScrollToIndex(from + 1, stepDuration);
}

// Starts from wherever the list is now, replacing any running animation or coasting.
void SnapScrollList::AnimateTo(float target, float duration, bool byCode) {
    velocity_ = 0.0f;
    animating_ = true;
    autoScrolling_ = byCode;
    animFrom_ = position_;
    animTo_ = target;
    animTime_ = 0.0f;
    animDuration_ = duration;
    // Finishing at once here keeps animDuration_ above zero whenever animating_ stays true, which
    // LateUpdate relies on when it divides by it.
    if (duration <= 0.0f || animFrom_ == animTo_) {
        SetPosition(target);
        animating_ = false;
        autoScrolling_ = false;
    }
}

void SnapScrollList::StopMotion() {
    animating_ = false;
    autoScrolling_ = false;
    velocity_ = 0.0f;
}

void SnapScrollList::OnDisable() {
    // Later drag and end-drag events of the same gesture are then ignored.
    dragging_ = false;
    // Come to rest on an entry rather than between two.
    if (entryCount() > 0) SetPosition(static_cast<float>(GetNowSelectedIndex()));
    StopMotion();
}

void SnapScrollList::SetPosition(float position, bool redrawAll) {
    position_ = position;
    if (RectTransform* c = content.Get()) {
        // Content and cell offsets cancel for the centred entry: with a stride of 100 and position
        // 2, vertical content sits at +200 and cell 2 at -200.
        const float along = position_ * stride();
        // Later entries lie below (vertical) or to the right (horizontal): the content moves the
        // other way to bring them to the centre.
        const Vector2 anchored = axis() == 1 ? Vector2(0.0f, along) : Vector2(-along, 0.0f);
        if (!anchored.Equals(c->anchoredPosition())) c->SetAnchoredPosition(anchored);
    }
    // Cells are brought up to date before the event, so listeners see the list at its new
    // position.
    UpdateCells(redrawAll);
    ReportSelection();
}

void SnapScrollList::ReportSelection() {
    const int selected = GetNowSelectedIndex();
    if (selected == lastSelected_) return;
    // Stored before the event is raised, so a listener that scrolls the list again does not get
    // the same index twice. An emptied list stores -1 silently, and refilling it reports even
    // entry 0.
    lastSelected_ = selected;
    if (selected >= 0) onSelectedIndexChanged.Invoke(selected);
}

// Assigns the entries around position_ to the pooled cells, hides the spare ones and redraws only
// cells whose entry changed, unless redrawAll is set.
void SnapScrollList::UpdateCells(bool redrawAll) {
    // Dropping empty references first lets the loop below use each cell without a null check.
    std::erase_if(cells_, [](const Ref<SnapListCell>& c) { return !c; });
    const int pool = static_cast<int>(cells_.size());
    if (pool == 0) return;
    const int count = entryCount();
    const auto* view = dynamic_cast<const RectTransform*>(transform());
    const float viewLength = view ? view->size()[axis()] : 0.0f;
    // A stride of zero or less would break the division below, so 1 stands in for it.
    const float step = stride() > 0.0f ? stride() : 1.0f;
    // Entries partly in view, and one more on each side.
    const float half = viewLength / 2.0f / step + 0.5f;
    // With a view of 300 and a stride of 100, half is 2: position 5 covers entries 3 to 7, and
    // position 5.3 covers 3 to 8, so six cells are needed.
    int first = static_cast<int>(std::floor(position_ - half));
    int last = static_cast<int>(std::ceil(position_ + half));
    if (last - first + 1 > pool) {
        // Fewer cells than would fill the view: show the ones around the centre.
        first = static_cast<int>(std::lround(position_)) - (pool - 1) / 2;
        last = first + pool - 1;
    }
    // An entry's slot is its index modulo the pool size. The window is never longer than the pool,
    // so no two entries collide, and an entry keeps its cell while the window slides. With six
    // cells, entry 8 takes slot 2 whether the window starts at 3 or 4.
    std::vector<int> assigned(static_cast<size_t>(pool), -1);
    for (int entry = std::max(first, 0); entry <= std::min(last, count - 1); ++entry)
        assigned[static_cast<size_t>(((entry % pool) + pool) % pool)] = entry;
    for (int i = 0; i < pool; ++i) {
        SnapListCell* cell = cells_[static_cast<size_t>(i)].Get();
        const int entry = assigned[static_cast<size_t>(i)];
        if (entry < 0) {
            // Forgetting the entry forces a redraw when the cell is shown again, even for the same
            // entry.
            cell->cellIndex = -1;
            if (cell->gameObject()->activeSelf()) cell->gameObject()->SetActive(false);
            continue;
        }
        if (!cell->gameObject()->activeSelf()) cell->gameObject()->SetActive(true);
        if (auto* rt = dynamic_cast<RectTransform*>(cell->transform())) {
            if (!(rt->anchorMin() == kMiddle) || !(rt->anchorMax() == kMiddle))
                rt->SetAnchors(kMiddle, kMiddle);
            const float along = static_cast<float>(entry) * stride();
            const Vector2 anchored = axis() == 1 ? Vector2(0.0f, -along) : Vector2(along, 0.0f);
            if (!anchored.Equals(rt->anchoredPosition())) rt->SetAnchoredPosition(anchored);
        }
        // data_ cannot be null here, since an assigned entry requires a count above zero.
        if (redrawAll || cell->cellIndex != entry) cell->SetIndex(entry, *data_);
    }
}

float SnapScrollList::ForwardTravel(const Vector2& local) const {
    // Dragging up (vertical) or left (horizontal) brings later entries to the centre.
    return axis() == 1 ? local.y : -local.x;
}

void SnapScrollList::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // A touch stops whatever the list was doing.
    StopMotion();
}

void SnapScrollList::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || entryCount() == 0) return;
    const auto* view = dynamic_cast<const RectTransform*>(transform());
    if (!view) return;
    StopMotion();
    dragging_ = true;
    dragStartPosition_ = position_;
    // Starting level with position_ keeps the first velocity sample from measuring an old jump.
    previousPosition_ = position_;
    // From the press point, so the list follows the finger exactly (the drag threshold is not lost).
    pointerStart_ = ForwardTravel(view->ScreenPointToLocalPoint(eventData.pressPosition));
}

void SnapScrollList::OnDrag(PointerEventData& eventData) {
    if (!dragging_) return;
    const auto* view = dynamic_cast<const RectTransform*>(transform());
    if (!view || stride() <= 0.0f) return;
    const float travel = ForwardTravel(view->ScreenPointToLocalPoint(eventData.position)) - pointerStart_;
    // Computed from the start of the drag rather than added up per event, so errors do not
    // accumulate. From position 2, a travel of 150 at stride 100 gives 3.5.
    SetPosition(Clamped(dragStartPosition_ + travel / stride()));
}

void SnapScrollList::OnEndDrag(PointerEventData& /*eventData*/) {
    if (!dragging_) return;
    dragging_ = false;
    // A fast enough release keeps velocity_, and LateUpdate coasts with it; otherwise the list
    // snaps straight away.
    if (!inertia || std::fabs(velocity_) < kSettleSpeed) {
        velocity_ = 0.0f;
        AnimateTo(static_cast<float>(GetNowSelectedIndex()), snapDuration, false);
    }
}

// Handles one mode per frame, in this order: drag, animation, coasting, settling.
void SnapScrollList::LateUpdate() {
    const float dt = Time::unscaledDeltaTime();
    // A zero time step would divide by zero in the velocity measurement.
    if (dt <= 0.0f) return;
    if (dragging_) {
        const float measured = (position_ - previousPosition_) / dt;
        // Blends in part of each new sample to smooth jitter: about 16% at 0.016 s, all of it from
        // 0.1 s up. Holding still before release therefore lets the speed fade.
        velocity_ = velocity_ + (measured - velocity_) * std::min(dt * 10.0f, 1.0f);
        previousPosition_ = position_;
        return;
    }
    if (animating_) {
        animTime_ += dt;
        const float t = std::min(animTime_ / animDuration_, 1.0f);
        SetPosition(animFrom_ + (animTo_ - animFrom_) * Easing::Evaluate(Ease::OutQuad, t));
        if (t >= 1.0f) {
            animating_ = false;
            autoScrolling_ = false;
        }
        return;
    }
    if (velocity_ != 0.0f) {
        // The rate is the share of speed left after one second, whatever the frame rate. At 0.135,
        // a speed of 10 drops to 1.35 in a second and passes the settle speed after about 0.8 s.
        velocity_ *= std::pow(decelerationRate, dt);
        const float next = Clamped(position_ + velocity_ * dt);
        // Clamped returns its input unchanged inside the range, so any difference means an end was
        // reached.
        const bool hitEnd = next != position_ + velocity_ * dt;
        SetPosition(next);
        if (hitEnd || std::fabs(velocity_) < kSettleSpeed) {
            velocity_ = 0.0f;
            AnimateTo(static_cast<float>(GetNowSelectedIndex()), snapDuration, false);
        }
        return;
    }
    // At rest between two entries (the data changed, a drag ended on an entry boundary): settle.
    const int selected = GetNowSelectedIndex();
    if (selected >= 0 && position_ != static_cast<float>(selected))
        AnimateTo(static_cast<float>(selected), snapDuration, false);
}

ENGINE_REGISTER_COMPONENT(SnapScrollList) {
    r.Field("content", &SnapScrollList::content)
        .Field("direction", &SnapScrollList::direction)
        .Field("cellSize", &SnapScrollList::cellSize)
        .Field("spacing", &SnapScrollList::spacing)
        .Field("snapDuration", &SnapScrollList::snapDuration)
        .Field("stepDuration", &SnapScrollList::stepDuration)
        .Field("inertia", &SnapScrollList::inertia)
        .Field("decelerationRate", &SnapScrollList::decelerationRate)
        .Field("onSelectedIndexChanged", &SnapScrollList::onSelectedIndexChanged)
        .Method("RefreshData", &SnapScrollList::RefreshData);
}

}  // namespace engine
