// Pointer routing: which widget takes a press and gets the click.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// Sends simulated pointers to screen positions and reads click counts, pressed states or recorded
// events to see which widget got them. Buttons from AddButton start out on the same centre point,
// so they overlap on purpose until a test moves one or changes its order. A Step after building
// lets the new widgets start before the first press. Results can be read straight after the Press,
// Move, Release and Tap helpers, while events put in through input() need a Step of their own.
class PointerRoutingTest : public uitest::UiFixture {
protected:
    struct Clickable {
        Button* button;
        int clicks = 0;
    };

    // A button of 200 x 100 centred at the screen centre.
    Clickable& AddButton(GameObject* parent, const std::string& name) {
        GameObject* go = MakeRect(parent, name, Vector2::zero, {200, 100});
        // Each entry has its own heap block, owned by the fixture. The listener keeps this pointer
        // and callers keep the reference, so the address must not change when owned_ grows;
        // entries stored by value in the vector would move.
        auto* entry = new Clickable{WithImage<Button>(go)};
        owned_.emplace_back(entry);
        entry->button->onClick.AddListener([entry] { ++entry->clicks; });
        return *entry;
    }

    const Vector2 centre{540, 960};
    std::vector<std::unique_ptr<Clickable>> owned_;
};

// changeUpper is a plain function pointer, so the cases can use only lambdas without captures. The
// two counts are the clicks expected from a single tap on the shared centre.
struct OverlapCase {
    const char* name;
    void (*changeUpper)(GameObject* upper);
    int lowerClicks;
    int upperClicks;
};

class OverlappingButtons : public PointerRoutingTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlappingButtons, ClickGoesToTheTopmostWidgetThatTakesThePointer) {
    GameObject* canvas = MakeCanvas("Canvas");
    Clickable& lower = AddButton(canvas, "Lower");
    Clickable& upper = AddButton(canvas, "Upper");  // later sibling: drawn on top
    // The change is made before the first Step, so the upper button is already in its final state
    // when the tap arrives.
    GetParam().changeUpper(upper.button->gameObject());
    Step();

    Tap(centre);

    EXPECT_EQ(lower.clicks, GetParam().lowerClicks);
    EXPECT_EQ(upper.clicks, GetParam().upperClicks);
}

// Two questions decide a case. Whether the upper widget is hit depends on its object being active,
// its graphic being enabled and a raycast target, and its group blocking raycasts; if not, the
// lower button gets the click (1, 0). Whether it acts depends on the button being enabled and
// interactable, its group included; if it is hit but cannot act, nobody gets the click (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlappingButtons,
    ::testing::Values(
        OverlapCase{"UpperAsIs", [](GameObject*) {}, 0, 1},
        OverlapCase{"UpperInactive", [](GameObject* u) { u->SetActive(false); }, 1, 0},
        // A button that cannot act still blocks what is under it.
        OverlapCase{"UpperNotInteractable",
                    [](GameObject* u) { u->GetComponent<Button>()->interactable = false; }, 0, 0},
        OverlapCase{"UpperNotRaycastTarget",
                    [](GameObject* u) { u->GetComponent<Image>()->raycastTarget = false; }, 1, 0},
        OverlapCase{"UpperGraphicDisabled",
                    [](GameObject* u) { u->GetComponent<Image>()->SetEnabled(false); }, 1, 0},
        OverlapCase{"UpperButtonComponentDisabled",
                    [](GameObject* u) { u->GetComponent<Button>()->SetEnabled(false); }, 0, 0},
        OverlapCase{"UpperInGroupNotBlocking",
                    [](GameObject* u) { u->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 1, 0},
        OverlapCase{"UpperInGroupNotInteractable",
                    [](GameObject* u) { u->AddComponent<CanvasGroup>()->interactable = false; }, 0, 0},
        OverlapCase{"UpperMovedAway",
                    [](GameObject* u) {
                        // Moved up by 300, the button covers y 1210 to 1310, so a tap at y 960
                        // passes below it.
                        uitest::UiFixture::Rect(u)->SetAnchoredPosition({0, 300});
                    },
                    1, 0}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

TEST_F(PointerRoutingTest, HigherSortingOrderCanvasIsOnTopWhateverTheCreationOrder) {
    GameObject* front = MakeCanvas("Front", 5);
    GameObject* back = MakeCanvas("Back", 0);  // created later, but lower order
    Clickable& inFront = AddButton(front, "A");
    Clickable& behind = AddButton(back, "B");
    Step();

    Tap(centre);
    EXPECT_EQ(inFront.clicks, 1);
    EXPECT_EQ(behind.clicks, 0);

    // The order is changed on a live canvas, and the very next tap must already follow it; the
    // front button's count stays at 1.
    back->GetComponent<Canvas>()->sortingOrder = 10;
    Tap(centre);
    EXPECT_EQ(inFront.clicks, 1);
    EXPECT_EQ(behind.clicks, 1);
}

TEST_F(PointerRoutingTest, EqualSortingOrderLaterCanvasIsOnTop) {
    // Neither canvas is given an order, so they tie and creation order decides.
    GameObject* first = MakeCanvas("First");
    GameObject* second = MakeCanvas("Second");
    Clickable& a = AddButton(first, "A");
    Clickable& b = AddButton(second, "B");
    Step();
    Tap(centre);
    EXPECT_EQ(a.clicks, 0);
    EXPECT_EQ(b.clicks, 1);
}

TEST_F(PointerRoutingTest, NestedCanvasWithOverrideSortingTakesItsOwnPlace) {
    GameObject* root = MakeCanvas("Root", 0);
    GameObject* nested = MakeStretched(root, "Nested");
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    nestedCanvas->overrideSorting = true;
    // With its own order of 3 the nested canvas beats the other one at 2, although its root, at 0,
    // lies below both.
    nestedCanvas->sortingOrder = 3;
    Clickable& inNested = AddButton(nested, "InNested");
    GameObject* other = MakeCanvas("Other", 2);
    Clickable& inOther = AddButton(other, "InOther");
    Step();

    Tap(centre);
    EXPECT_EQ(inNested.clicks, 1);
    EXPECT_EQ(inOther.clicks, 0);

    nestedCanvas->overrideSorting = false;  // now it sorts with its root (order 0)
    Tap(centre);
    EXPECT_EQ(inOther.clicks, 1);
}

TEST_F(PointerRoutingTest, ChildIsOnTopOfItsParent) {
    GameObject* canvas = MakeCanvas("Canvas");
    Clickable& parent = AddButton(canvas, "Parent");
    // The child has the same size and centre as its parent and hides it completely. The click
    // stops at the child and is not passed on to the parent's button.
    Clickable& child = AddButton(parent.button->gameObject(), "Child");
    Step();
    Tap(centre);
    EXPECT_EQ(child.clicks, 1);
    EXPECT_EQ(parent.clicks, 0);
}

TEST_F(PointerRoutingTest, ClickNeedsPressAndReleaseOnTheSameWidget) {
    GameObject* canvas = MakeCanvas("Canvas");
    Clickable& left = AddButton(canvas, "Left");
    Rect(left.button->gameObject())->SetAnchoredPosition({-300, 0});
    Clickable& right = AddButton(canvas, "Right");
    Rect(right.button->gameObject())->SetAnchoredPosition({300, 0});
    Step();

    // The left button covers x 140 to 340 and the right one x 740 to 940, so the release further
    // down is well inside the other button.
    Press(centre + Vector2(-300, 0));
    Frames(5);
    EXPECT_EQ(left.clicks, 0) << "holding is not clicking";
    EXPECT_TRUE(left.button->IsPressed());

    // Neither button may click: the left one had the press but not the release, the right one the
    // release but not the press.
    Release(centre + Vector2(300, 0));
    EXPECT_EQ(left.clicks, 0);
    EXPECT_EQ(right.clicks, 0);
    EXPECT_FALSE(left.button->IsPressed());

    // Moving off and back before releasing still clicks (no drag handler takes the pointer).
    Press(centre + Vector2(-300, 0));
    // This point is above both buttons. The release at (230, 965) is not where the press was but
    // is still inside the left button, and that is all a click needs.
    Move(centre + Vector2(0, 400));
    Release(centre + Vector2(-310, 5));
    EXPECT_EQ(left.clicks, 1);
}

TEST_F(PointerRoutingTest, PressAndReleaseInOneFrameClicks) {
    GameObject* canvas = MakeCanvas("Canvas");
    Clickable& b = AddButton(canvas, "B");
    Step();
    // Both events arrive before a single Step. Code that looked only at the pointer's state once
    // per frame would find it up and lose the tap.
    input().PointerDown(0, centre);
    input().PointerUp(0, centre);
    Step();
    EXPECT_EQ(b.clicks, 1);
}

// A pressed button is drawn squashed (its rectangle and hits unchanged) and springs back once
// released; a quick tap still squashes for a moment, so a player sees it.
TEST_F(PointerRoutingTest, PressedButtonSquashesWhileHeldAndAfterAQuickTap) {
    GameObject* canvas = MakeCanvas("Canvas");
    Clickable& b = AddButton(canvas, "B");
    Button& button = *b.button;
    Step();
    // Everything below compares against the rest scale, so the test stops here if the button does
    // not start from it.
    ASSERT_EQ(button.visualScale(), Vector2::one);

    Press(centre);
    // The squash is animated, so it gets several frames to reach its end value before the
    // comparison.
    Frames(10);
    EXPECT_NEAR(button.visualScale().x, button.pressedScale.x, 1e-5f) << "fully squashed while held";
    EXPECT_NEAR(button.visualScale().y, button.pressedScale.y, 1e-5f);
    EXPECT_LT(button.pressedScale.y, 1.0f) << "buttons squash by default";
    EXPECT_EQ(Rect(button.gameObject())->rect().size(), Vector2(200, 100)) << "only the drawing squashes";
    Release(centre);
    Frames(10);
    EXPECT_EQ(button.visualScale(), Vector2::one) << "springs back after the release";
    EXPECT_EQ(b.clicks, 1);

    input().PointerDown(0, centre);
    input().PointerUp(0, centre);
    Step();
    // The first Step handles the press and the release together; after the second the squash must
    // still be visible, although no finger is down any more.
    Step();
    EXPECT_LT(button.visualScale().y, 1.0f) << "a tap in one frame still shows";
    Frames(20);
    EXPECT_EQ(button.visualScale(), Vector2::one);

    button.interactable = false;
    Press(centre);
    Frames(10);
    EXPECT_EQ(button.visualScale(), Vector2::one) << "a button that cannot act does not move";
    Release(centre);

    button.interactable = true;
    Press(centre);
    Frames(10);
    // The button is switched off while the pointer still holds it, so no release has reset the
    // scale. Hiding and showing it must do that at once, without frames for an animation.
    button.gameObject()->SetActive(false);
    button.gameObject()->SetActive(true);
    EXPECT_EQ(button.visualScale(), Vector2::one) << "a popup shown again shows its buttons at rest";
}

TEST_F(PointerRoutingTest, CancelledPointerDoesNotClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    Clickable& b = AddButton(canvas, "B");
    Step();
    Press(centre);
    // A cancel ends the press like a release, in that the button is no longer pressed, but it must
    // not count as a click even though the pointer is still over the button.
    input().PointerCancel(0);
    Step();
    EXPECT_EQ(b.clicks, 0);
    EXPECT_FALSE(b.button->IsPressed());
}

TEST_F(PointerRoutingTest, ButtonDeactivatedWhilePressedIsNotClicked) {
    GameObject* canvas = MakeCanvas("Canvas");
    Clickable& b = AddButton(canvas, "B");
    Step();
    Press(centre);
    // The button goes away between press and release, so the release at the same point finds
    // nothing to click.
    b.button->gameObject()->SetActive(false);
    Release(centre);
    EXPECT_EQ(b.clicks, 0);
}

TEST_F(PointerRoutingTest, ButtonDestroyedByItsOwnClickIsSafe) {
    GameObject* canvas = MakeCanvas("Canvas");
    Clickable& b = AddButton(canvas, "B");
    // The object is fetched up front and captured by value, so the listener does not go through
    // the button it is about to destroy.
    GameObject* go = b.button->gameObject();
    b.button->onClick.AddListener([go] { Object::Destroy(go); });
    Step();
    Tap(centre);
    // The second tap hits the place where the button was. The count can still be read afterwards
    // because the fixture owns the entry, not the button.
    Tap(centre);
    EXPECT_EQ(b.clicks, 1);
}

TEST_F(PointerRoutingTest, HandlersOnGameComponentsAndTheirParents) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect(canvas, "Panel", Vector2::zero, {400, 400});
    auto* probe = panel->AddComponent<uitest::PointerProbe>();
    // The hit is the child's image; the child has no handlers, so the parent's probe takes them.
    GameObject* label = MakeRect(panel, "Label", Vector2::zero, {100, 100});
    label->AddComponent<Image>();
    Step();

    Drag(centre, centre + Vector2(0, 40));
    Release(centre + Vector2(0, 40));
    // The drag begins once and is followed by four moves. On release the order is up, click, end:
    // the click still comes after a drag, because press and release resolve to the same object.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "drag", "up",
                                                       "click", "end"}));
}

TEST_F(PointerRoutingTest, DragThresholdDelaysTheDrag) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect(canvas, "Panel", Vector2::zero, {400, 400});
    panel->AddComponent<Image>();
    auto* probe = panel->AddComponent<uitest::PointerProbe>();
    Step();
    Press(centre);
    // Six pixels stay below the threshold, so nothing but the press is reported.
    Move(centre + Vector2(6, 0));
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down"}));
    // This move adds only 4 pixels but makes 10 since the press, so the distance is not judged
    // move by move. The move that crosses the threshold brings both begin and the first drag.
    Move(centre + Vector2(10, 0));
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "begin", "drag"}));
}

TEST_F(PointerRoutingTest, DragInsideAScrollListTakesThePointerFromTheButton) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* view = MakeRect(canvas, "View", Vector2::zero, {600, 600});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = MakeRect(view, "Content", Vector2::zero, {600, 1800});
    scroll->content = Rect(content);
    scroll->horizontal = false;
    // Without inertia the content stops where the finger leaves it, so the offsets below can be
    // compared exactly.
    scroll->inertia = false;
    scroll->movementType = MovementType::Clamped;
    // Pivot and anchors at the top make an anchored y of 0 mean that the tops of content and view
    // meet; a positive y is the distance scrolled.
    Rect(content)->SetPivot({0.5f, 1.0f});
    Rect(content)->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    Rect(content)->SetAnchoredPosition(Vector2::zero);
    Clickable& item = AddButton(content, "Item");
    Rect(item.button->gameObject())->SetAnchoredPosition({0, -900});  // content centre = view centre
    Step();

    Drag(centre, centre + Vector2(0, 200));
    EXPECT_FALSE(item.button->IsPressed()) << "the scroll list took the pointer over";
    Release(centre + Vector2(0, 200));
    EXPECT_EQ(item.clicks, 0);
    // The content follows the full 200 pixels, so the drag threshold is not taken off. The limit
    // is far away: 1800 - 600 = 1200.
    EXPECT_NEAR(Rect(content)->anchoredPosition().y, 200.0f, 0.01f);

    // Clamped: the content cannot leave the top of the view.
    Drag(centre, centre + Vector2(0, -500));
    // From 200, a drag of -500 would lead to -300, which is clamped to 0.
    EXPECT_NEAR(Rect(content)->anchoredPosition().y, 0.0f, 0.01f);
    Release(centre + Vector2(0, -500));
}

TEST_F(PointerRoutingTest, MaskClipsWhatThePointerCanHit) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* view = MakeRect(canvas, "View", Vector2::zero, {200, 200});
    view->AddComponent<RectMask2D>();
    Clickable& inside = AddButton(view, "Inside");
    Rect(inside.button->gameObject())->SetSizeDelta({800, 100});  // sticks out of the mask
    Step();
    // x 840 is inside the button, which reaches from 140 to 940, but outside the mask, which ends
    // at 640. The second tap at x 590 is inside both.
    Tap(centre + Vector2(300, 0));
    EXPECT_EQ(inside.clicks, 0);
    Tap(centre + Vector2(50, 0));
    EXPECT_EQ(inside.clicks, 1);
}

TEST_F(PointerRoutingTest, TwoFingersPressTwoButtons) {
    GameObject* canvas = MakeCanvas("Canvas");
    Clickable& left = AddButton(canvas, "Left");
    Rect(left.button->gameObject())->SetAnchoredPosition({-300, 0});
    Clickable& right = AddButton(canvas, "Right");
    Rect(right.button->gameObject())->SetAnchoredPosition({300, 0});
    Step();
    // Each pointer id keeps its own pressed widget, so the second press does not replace the
    // first, and the releases may come in the other order.
    Press(centre + Vector2(-300, 0), 1);
    Press(centre + Vector2(300, 0), 2);
    EXPECT_TRUE(left.button->IsPressed());
    EXPECT_TRUE(right.button->IsPressed());
    Release(centre + Vector2(300, 0), 2);
    Release(centre + Vector2(-300, 0), 1);
    EXPECT_EQ(left.clicks, 1);
    EXPECT_EQ(right.clicks, 1);
}

TEST_F(PointerRoutingTest, PointerOverUi) {
    GameObject* canvas = MakeCanvas("Canvas");
    AddButton(canvas, "B");
    Step();
    Press(centre);
    EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject(0));
    Release(centre);
    // The button covers only x 440 to 640 and y 910 to 1010. The canvas does reach this corner,
    // but with no graphic there it does not count as a hit.
    Press({10, 10});
    EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::Current().Raycast({10, 10}).isValid());
}

TEST_F(PointerRoutingTest, ExceptionInAListenerIsContainedAndLogged) {
    GameObject* canvas = MakeCanvas("Canvas");
    Clickable& b = AddButton(canvas, "B");
    // This listener joins the counting one from AddButton. The throw must neither undo that count
    // nor leave the tap and end the test; its message goes to the log.
    b.button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    Step();
    Tap(centre);
    EXPECT_EQ(b.clicks, 1);
    EXPECT_TRUE(log().Contains("boom"));
}

}  // namespace
