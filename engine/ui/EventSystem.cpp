/*
 * Turns the frame's pointer events into handler calls on scene objects. OnInput refits the
 * registered canvases, then passes each event to ProcessPointerEvent, which chooses a press, move,
 * release or plain hover update from the pointer's held flag. Each of these hit-tests the new
 * position through CollectHits and HitWalk, records the result in that pointer's PointerEventData
 * and calls handlers. The data outlives the event: the objects chosen by OnDown are the ones later
 * moves drag and the release clicks. Handlers may destroy objects, so targets are kept as Ref and
 * fetched again after calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/app/Input.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RaycastFilter.h"

namespace engine {

namespace {

// Two presses on one object count as a repeat when the gap between them, on Time::unscaledTime, is
// strictly below this.
constexpr float kDoubleClickTime = 0.3f;

// One enabled implementing component is enough. An object whose handlers are all disabled does not
// qualify, so GetEventHandler goes on to its parent.
template <class I>
bool HasHandler(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// Calls `method` on every enabled handler of `go`. True when at least one was called.
template <class I>
bool Execute(GameObject* go, PointerEventData& data, void (I::*method)(PointerEventData&), const char* what) {
    if (!go || !go->activeInHierarchy()) return false;
    // Handlers are gathered before the first call, because a handler that adds or removes
    // components would otherwise invalidate the loop over components().
    std::vector<Ref<Component>> handlers;
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
    bool handled = false;
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        // Checked again for each handler, since one called earlier in this loop may have destroyed
        // or disabled it or deactivated the object.
        if (!c || !c->isActiveAndEnabled()) continue;
        I* handler = dynamic_cast<I*>(c);
        ComponentLifecycle::SafeCall(c, what, [&] { (handler->*method)(data); });
        handled = true;
    }
    return handled;
}

// The nearest object from `go` up that has an enabled handler of type I.
template <class I>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<I>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Executes on the nearest object from `go` up that handles I; returns that object.
template <class I>
GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, void (I::*method)(PointerEventData&),
                             const char* what) {
    GameObject* target = GetEventHandler<I>(go);
    if (target) Execute<I>(target, data, method, what);
    return target;
}

// Depth-first walk of one draw root. Children are visited before their parent and later siblings
// before earlier ones, the reverse of drawing order, so hits are appended topmost first.
struct HitWalk {
    Vector2 point;
    std::vector<RaycastResult>* out;
    bool firstOnly;
    int sortingOrder;
    std::vector<const IRaycastFilter*> filters;

    bool done() const { return firstOnly && !out->empty(); }

    void Visit(Transform* t, bool blocks, bool isWalkRoot) {
        GameObject* go = t->gameObject();
        // Ends the whole branch: nothing below an inactive object can be hit.
        if (!go->activeInHierarchy()) return;
        if (!isWalkRoot) {
            const Canvas* nested = go->GetComponent<Canvas>();
            // A nested canvas with its own sorting is hit-tested in its own place; a disabled one
            // draws nothing.
            if (nested && (!nested->enabled() || nested->isSortingRoot())) return;
        }
        // Folds this object's groups into the inherited flag. A group with ignoreParentGroups
        // discards what came from above, so with blocks false it can turn hits on again for its
        // own subtree.
        for (CanvasGroup* group : go->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            blocks = group->ignoreParentGroups ? group->blocksRaycasts : (blocks && group->blocksRaycasts);
        }
        // `filters` works as a stack: a filter applies to its own object and everything below it.
        // With 2 filters from above and 1 added here, the subtree is tested against 3, and the
        // resize at the end leaves 2 for the siblings.
        const size_t filterMark = filters.size();
        for (const auto& c : go->components())
            if (auto* filter = dynamic_cast<const IRaycastFilter*>(c.get()); filter && c->enabled())
                filters.push_back(filter);

        for (int i = t->childCount() - 1; i >= 0 && !done(); --i)
            Visit(t->GetChild(i), blocks, false);

        if (!done() && blocks) {
            Graphic* graphic = go->GetComponent<Graphic>();
            // The filters are asked last, and all of them must accept the point; with no filters
            // the test passes.
            if (graphic && graphic->enabled() && graphic->raycastTarget && graphic->HitTest(point) &&
                std::all_of(filters.begin(), filters.end(),
                            [&](const IRaycastFilter* f) { return f->IsRaycastLocationValid(point); })) {
                RaycastResult hit;
                hit.gameObject = go;
                hit.graphic = graphic;
                hit.screenPosition = point;
                hit.sortingOrder = sortingOrder;
                out->push_back(hit);
            }
        }
        filters.resize(filterMark);
    }
};

// Objects of the current hierarchy in order, for ordering canvases of equal sorting order.
std::unordered_map<const GameObject*, int> HierarchyRanks() {
    std::unordered_map<const GameObject*, int> ranks;
    int rank = 0;
    for (GameObject* go : GameObject::AllObjects(false))
        ranks[go] = rank++;
    return ranks;
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime) {
    // Routing reads the events the InputSystem applies just before it: make sure it exists.
    runtime.Get<InputSystem>();
}

EventSystem& EventSystem::Current() {
    return Runtime::Current().Get<EventSystem>();
}

EventSystem* EventSystem::CurrentOrNull() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->Find<EventSystem>() : nullptr;
}

void EventSystem::RegisterCanvas(Canvas* canvas) {
    // A second registration of the same canvas is ignored, so it is not laid out or hit-tested
    // twice.
    Ref<Canvas> ref(canvas);
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void EventSystem::UnregisterCanvas(Canvas* canvas) {
    // Entries whose canvas no longer exists are dropped along the way.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

void EventSystem::UpdateCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // The loops run over a copy, so a canvas that registers or unregisters during a layout cannot
    // invalidate them.
    const std::vector<Ref<Canvas>> snapshot = canvases_;
    // Roots first so nested canvases read their root's new scale.
    for (const Ref<Canvas>& c : snapshot)
        if (Canvas* canvas = c.Get(); canvas && canvas->isRootCanvas()) canvas->UpdateRootLayout();
    for (const Ref<Canvas>& c : snapshot)
        if (Canvas* canvas = c.Get(); canvas && !canvas->isRootCanvas()) canvas->UpdateRootLayout();
}

void EventSystem::OnInput() {
    // Canvases are fitted before any event is routed, so hit tests use this frame's layout.
    UpdateCanvases();
    // Held in a local vector, so the loop does not depend on Input's own list while handlers run.
    const std::vector<PointerEvent> events = Input::pointerEvents();
    for (const PointerEvent& event : events)
        ProcessPointerEvent(event);
}

std::vector<EventSystem::DrawRoot> EventSystem::SortedDrawRoots() {
    std::vector<DrawRoot> roots;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.Get();
        // A nested canvas without its own sorting is left out here; HitWalk reaches it through the
        // canvas above it.
        if (!c || !c->isActiveAndEnabled() || !c->isSortingRoot() || !c->isScreenSpace()) continue;
        // The tier comes from the root canvas, so a nested sorting canvas stays in its root's
        // tier.
        const int tier = c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        roots.push_back({c, tier, c->sortingOrder, 0});
    }
    // The ranks need a pass over all objects, which a single root can do without.
    if (roots.size() > 1) {
        auto ranks = HierarchyRanks();
        for (DrawRoot& r : roots)
            r.hierarchyRank = ranks[r.canvas->gameObject()];
        std::sort(roots.begin(), roots.end(), [](const DrawRoot& a, const DrawRoot& b) {
            // Each key sorts in descending order, and a later key only breaks ties. An overlay
            // canvas with order 0 comes before a camera canvas with order 50; at equal tier and
            // order, the one later in the hierarchy comes first.
            if (a.tier != b.tier) return a.tier > b.tier;
            if (a.order != b.order) return a.order > b.order;
            return a.hierarchyRank > b.hierarchyRank;
        });
    }
    return roots;
}

std::vector<Canvas*> EventSystem::SortedScreenCanvases() {
    std::vector<Canvas*> out;
    for (const DrawRoot& root : SortedDrawRoots())
        out.push_back(root.canvas);
    return out;
}

void EventSystem::CollectHits(const Vector2& point, std::vector<RaycastResult>& out, bool firstOnly) {
    for (const DrawRoot& root : SortedDrawRoots()) {
        HitWalk walk{point, &out, firstOnly, root.order, {}};
        // The walk starts at the canvas itself, so the effect of groups above it has to be passed
        // in as the starting flag.
        walk.Visit(root.canvas->transform(), CanvasGroup::AllowsRaycasts(root.canvas->transform()->parent()),
                   true);
        // The roots are sorted topmost first, so once firstOnly has its hit the lower canvases
        // need no walk.
        if (walk.done()) return;
    }
}

RaycastResult EventSystem::Raycast(const Vector2& screenPoint) {
    std::vector<RaycastResult> hits;
    CollectHits(screenPoint, hits, true);
    return hits.empty() ? RaycastResult{} : hits.front();
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) {
    std::vector<RaycastResult> hits;
    CollectHits(screenPoint, hits, false);
    return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Any negative id matches every pointer. A released pointer no longer counts, because
    // OnRelease clears pointerEnter.
    for (const auto& [id, data] : pointers_)
        if ((pointerId < 0 || id == pointerId) && data.pointerEnter) return true;
    return false;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    // Uses find rather than operator[], so asking about an unseen pointer does not create an
    // entry.
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::ProcessPointerEvent(const PointerEvent& event) {
    // Creates the state on a pointer's first event. References into a std::map survive later
    // insertions, so `data` and `down` stay valid even if a handler routes an event for a new
    // pointer.
    PointerEventData& data = pointers_[event.pointerId];
    data.pointerId = event.pointerId;
    data.Reset();
    bool& down = pressed_[event.pointerId];
    switch (event.type) {
        case PointerEvent::Type::Down:
            if (down) {
                OnMove(data, event.position);  // a second press of a held pointer moves it
            } else {
                down = true;
                OnDown(data, event.position);
            }
            break;
        case PointerEvent::Type::Move:
            if (down) {
                OnMove(data, event.position);
            } else {
                // With no press held, a move only updates position and hover; no drag handler is
                // called.
                data.delta = event.position - data.position;
                data.position = event.position;
                data.pointerCurrentRaycast = Raycast(event.position);
                UpdateHover(data, data.pointerCurrentRaycast.gameObject.Get());
            }
            break;
        case PointerEvent::Type::Up:
        case PointerEvent::Type::Cancel:
            // A release without a matching press is dropped, so it can neither click nor end a
            // drag.
            if (!down) break;
            down = false;
            OnRelease(data, event.position, event.type == PointerEvent::Type::Up);
            break;
    }
}

void EventSystem::OnDown(PointerEventData& data, const Vector2& position) {
    data.delta = Vector2::zero;
    data.position = position;
    data.pressPosition = position;
    data.eligibleForClick = true;
    data.dragging = false;
    // Set again on every press, before the drag handler is told of it, so that a handler's choice
    // for one press does not carry over to the next.
    data.useDragThreshold = true;
    data.pointerCurrentRaycast = Raycast(position);
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    UpdateHover(data, over);

    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        over, data, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
    // Lets an object with only a click handler be pressed; OnRelease clicks nothing but the
    // pressed object.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);

    const float now = Time::unscaledTime();
    // Presses on the same object at 1.0, 1.2 and 1.6 give counts of 1, 2 and 1, as the last gap of
    // 0.4 is too long. The times compared are those of presses, not releases. A press lost to a
    // drag leaves lastPress null, so the count starts again.
    if (pressed && data.lastPress.Get() == pressed && now - data.clickTime < kDoubleClickTime)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;

    data.pointerPress = pressed;
    data.rawPointerPress = over;
    // Looked up separately from the pressed object, so a button's press and the drag of a list
    // above it can both start from one touch.
    data.pointerDrag = GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = data.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(drag, data,
                                                 &IInitializePotentialDragHandler::OnInitializePotentialDrag,
                                                 "OnInitializePotentialDrag");
    // A handler that gave up the threshold drags from the press on.
    ProcessDrag(data);
}

void EventSystem::OnMove(PointerEventData& data, const Vector2& position) {
    // The delta must be taken before the old position is overwritten.
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = Raycast(position);
    UpdateHover(data, data.pointerCurrentRaycast.gameObject.Get());
    ProcessDrag(data);
}

// Runs at the end of each press and held move. The first call that passes the threshold sends
// OnBeginDrag and OnDrag together; later ones send OnDrag alone.
void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        const float threshold = pixelDragThreshold;
        // Compares squared lengths, and reaching the threshold is enough: at 10 pixels, a move of
        // (6, 8) gives 36 + 64 = 100 and starts the drag. The distance is from the press point,
        // not the last position.
        const bool moved = (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold;
        if (data.useDragThreshold && !moved) return;
        Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
        data.dragging = true;
    }
    // pointerDrag is read again because OnBeginDrag may have changed or destroyed it.
    if (GameObject* press = data.pointerPress.Get(); press && press != data.pointerDrag.Get()) {
        // The drag takes the pointer over from a pressed object that does not drag itself (a
        // button inside a scroll list): it is released and will not be clicked.
        Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
        data.eligibleForClick = false;
        // With the press cleared, later moves do not repeat this OnPointerUp, and OnRelease sends
        // neither a second one nor a click.
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    if (GameObject* target = data.pointerDrag.Get())
        Execute<IDragHandler>(target, data, &IDragHandler::OnDrag, "OnDrag");
}

void EventSystem::OnRelease(PointerEventData& data, const Vector2& position, bool allowClick) {
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = Raycast(position);
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();

    GameObject* pressed = data.pointerPress.Get();
    if (pressed) Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
    // Fetched again, as OnPointerUp may have destroyed the object or cleared the press.
    pressed = data.pointerPress.Get();
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    // An object that is both pressed and dragged keeps its press, so it can receive a click and
    // then OnEndDrag from the same release.
    if (allowClick && pressed && pressed == clickHandler && data.eligibleForClick)
        Execute<IPointerClickHandler>(pressed, data, &IPointerClickHandler::OnPointerClick, "OnPointerClick");

    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
        Execute<IEndDragHandler>(drag, data, &IEndDragHandler::OnEndDrag, "OnEndDrag");

    data.eligibleForClick = false;
    // Must come before pointerPress is cleared; the next OnDown compares against it to count
    // clicks.
    data.lastPress = data.pointerPress;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.dragging = false;
    data.pointerDrag = nullptr;
    // A lifted finger is over nothing any more.
    UpdateHover(data, nullptr);
}

void EventSystem::UpdateHover(PointerEventData& data, GameObject* over) {
    GameObject* previous = data.pointerEnter.Get();
    // Moves within the same object send no enter or exit.
    if (previous == over) return;
    // The nearest object above both stays entered.
    GameObject* common = nullptr;
    // Finds the deepest shared ancestor. Going from C in A/B/C to D in A/D, it is A: C and B are
    // left, D is entered and A hears nothing. With no shared ancestor, or when either side is
    // null, the chains run up to the root.
    for (Transform* a = previous ? previous->transform() : nullptr; a && !common; a = a->parent())
        for (Transform* b = over ? over->transform() : nullptr; b; b = b->parent())
            if (a == b) {
                common = a->gameObject();
                break;
            }
    // Both chains are recorded before any handler runs, because a handler may reparent or destroy
    // objects on them.
    std::vector<Ref<GameObject>> leaving;
    for (Transform* t = previous ? previous->transform() : nullptr; t && t->gameObject() != common;
         t = t->parent())
        leaving.emplace_back(t->gameObject());
    std::vector<Ref<GameObject>> entering;
    for (Transform* t = over ? over->transform() : nullptr; t && t->gameObject() != common; t = t->parent())
        entering.emplace_back(t->gameObject());
    // Updated before the calls, so handlers already see the new object. Exits all come before
    // enters, each chain from the deepest object up.
    data.pointerEnter = over;
    for (const Ref<GameObject>& go : leaving)
        Execute<IPointerExitHandler>(go.Get(), data, &IPointerExitHandler::OnPointerExit, "OnPointerExit");
    for (const Ref<GameObject>& go : entering)
        Execute<IPointerEnterHandler>(go.Get(), data, &IPointerEnterHandler::OnPointerEnter,
                                      "OnPointerEnter");
}

}  // namespace engine
