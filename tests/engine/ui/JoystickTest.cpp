// The dynamic joystick driven by scripted drags through the InputSystem.

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/DynamicJoystick.h"

using namespace engine;

namespace {

// A game-style subclass that adds to the press handling after the stick's own.
class HookedJoystick : public DynamicJoystick {
public:
    // Counts runs of the override, so a test can tell a new press from a change of direction
    // within the same one.
    int presses = 0;
    bool ringShownAtHook = false;
    // The base call must come first: it shows the ring, and the flag read below would still be
    // false if the hook ran before it.
    void OnPointerDown(PointerEventData& eventData) override {
        DynamicJoystick::OnPointerDown(eventData);
        ++presses;
        ringShownAtHook = background->gameObject()->activeSelf();
    }
};

// Puts the stick on a stretched area that covers the canvas, so a press at pressAt reaches it
// unless another widget lies above. The canvas is kept so that tests can add such widgets as later
// siblings of the area.
class JoystickTest : public uitest::UiFixture {
protected:
    // The type is a parameter so that a test can put HookedJoystick on the same tree: area, then
    // ring, then knob, with the component on the area.
    template <class T = DynamicJoystick>
    T* MakeJoystick() {
        canvas = MakeCanvas("Canvas");
        GameObject* area = MakeStretched(canvas, "Dynamic Joystick");
        // The image is invisible but still gives the area something for a pointer to hit.
        area->AddComponent<Image>()->color = Color::clear;
        GameObject* ring = GameObject::CreateUI("Background", area->transform());
        // With both anchors on one point the ring does not stretch with the area, so the size
        // delta below is its real size: 200 across, a radius of 100.
        Rect(ring)->SetAnchors(Vector2::zero, Vector2::zero);
        Rect(ring)->SetSizeDelta({200, 200});
        ring->AddComponent<Image>();
        GameObject* knob = MakeRect(ring, "Handle", Vector2::zero, {100, 100});
        knob->AddComponent<Image>();
        T* stick = area->AddComponent<T>();
        // Both references are set before the Step below, because Start works on the ring.
        stick->background = Rect(ring);
        stick->handle = Rect(knob);
        Step();  // Start: the ring hides until pressed
        return stick;
    }

    static Vector2 RingCentre(const Joystick* stick) { return Vector2(stick->background->position()); }

    GameObject* canvas = nullptr;
    const Vector2 pressAt{300, 400};
};

TEST_F(JoystickTest, RingAppearsWherePressedAndHidesOnRelease) {
    DynamicJoystick* stick = MakeJoystick();
    EXPECT_FALSE(stick->background->gameObject()->activeSelf());

    // The ring is centred on the finger, so the offset is zero and the direction stays zero until
    // the finger moves.
    Press(pressAt);
    EXPECT_TRUE(stick->background->gameObject()->activeSelf());
    EXPECT_EQ(RingCentre(stick), pressAt);
    EXPECT_EQ(stick->Direction(), Vector2::zero);

    // 60 pixels is within the radius of 100, so the knob sits exactly under the finger and is not
    // held back at the rim.
    Drag(pressAt, pressAt + Vector2(60, 0));
    EXPECT_TRUE(stick->isHeld());
    EXPECT_EQ(stick->handle->anchoredPosition(), Vector2(60, 0));

    Release(pressAt + Vector2(60, 0));
    EXPECT_FALSE(stick->background->gameObject()->activeSelf());
    EXPECT_EQ(stick->Direction(), Vector2::zero);
    EXPECT_EQ(stick->handle->anchoredPosition(), Vector2::zero);
    EXPECT_FALSE(stick->isHeld());
}

// One drag and its result. Offsets are divided by the ring radius of 100, so an offset of (50,
// -30) is expected as (0.5, -0.3).
struct DragCase {
    const char* name;
    float deadZone;
    AxisOptions axes;
    bool snapX;
    bool snapY;
    float moveThreshold;
    Vector2 offset;     // from the press point, in pixels (ring radius 100)
    Vector2 expected;   // Direction()
    Vector2 ringMoved;  // how far the ring's centre followed the finger
};

class JoystickDrag : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, DirectionFromADrag) {
    const DragCase& c = GetParam();
    DynamicJoystick* stick = MakeJoystick();
    stick->deadZone = c.deadZone;
    stick->axisOptions = c.axes;
    stick->snapX = c.snapX;
    stick->snapY = c.snapY;
    stick->moveThreshold = c.moveThreshold;

    // Drag leaves the finger down. A release would set the direction back to zero before it could
    // be read.
    Drag(pressAt, pressAt + c.offset);

    EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-4f);
    // Snapping may give a direction of (1, 1), which is longer than one, but the raw input must
    // stay within the unit circle. The small margin allows for float rounding.
    EXPECT_LE(stick->rawInput().magnitude(), 1.0f + 1e-5f);
    EXPECT_EQ(RingCentre(stick), pressAt + c.ringMoved);
}

// An offset of (300, 400) is (3, 4) in radii, length 5, and is cut to (0.6, 0.8). With a move
// threshold of 1, an offset of 250 is 2.5 radii, so the ring follows by the excess of 1.5 radii,
// 150 pixels. A dead zone of 0.2 swallows 0.15, yet 0.25 passes unscaled. With both axes snapped,
// (30, 80) is near enough to vertical to give (0, 1), while (60, 60) gives (1, 1). A stick with
// one axis snaps by sign alone, so (20, 50) gives (1, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickDrag,
    ::testing::Values(
        DragCase{"InsideTheRing", 0, AxisOptions::Both, false, false, 10, {50, -30}, {0.5f, -0.3f}, {}},
        DragCase{"WithinTheDeadZone", 0.2f, AxisOptions::Both, false, false, 10, {15, 0}, {0, 0}, {}},
        DragCase{"JustPastTheDeadZone", 0.2f, AxisOptions::Both, false, false, 10, {0, 25}, {0, 0.25f}, {}},
        DragCase{"BeyondTheRadiusIsCutToOne",
                 0,
                 AxisOptions::Both,
                 false,
                 false,
                 10,
                 {300, 400},
                 {0.6f, 0.8f},
                 {}},
        DragCase{"RingFollowsPastTheMoveThreshold",
                 0,
                 AxisOptions::Both,
                 false,
                 false,
                 1,
                 {250, 0},
                 {1, 0},
                 {150, 0}},
        DragCase{"HorizontalOnly", 0, AxisOptions::Horizontal, false, false, 10, {50, 80}, {0.5f, 0}, {}},
        DragCase{"VerticalOnly", 0, AxisOptions::Vertical, false, false, 10, {50, 80}, {0, 0.8f}, {}},
        DragCase{"SnapNearVertical", 0, AxisOptions::Both, true, true, 10, {30, 80}, {0, 1}, {}},
        DragCase{"SnapDiagonal", 0, AxisOptions::Both, true, true, 10, {60, 60}, {1, 1}, {}},
        DragCase{"SnapNearHorizontal", 0, AxisOptions::Both, true, true, 10, {-80, -20}, {-1, 0}, {}},
        DragCase{"SnapOnlyX", 0, AxisOptions::Both, true, false, 10, {-40, 30}, {-1, 0.3f}, {}},
        DragCase{
            "SnapOneAxisStickBySign", 0, AxisOptions::Horizontal, true, false, 10, {20, 50}, {1, 0}, {}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(JoystickTest, WidgetsAboveTheAreaTakeTheirPresses) {
    DynamicJoystick* stick = MakeJoystick();
    GameObject* buttonObject = MakeRect(canvas, "Pause", {0, 0}, {200, 200});
    auto* button = WithImage<Button>(buttonObject);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();

    // The button covers x 440 to 640 and y 860 to 1060 around this point, so it takes the tap,
    // while pressAt at (300, 400) lies outside it.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(stick->background->gameObject()->activeSelf());

    Press(pressAt);  // nothing else there: the stick takes it
    EXPECT_TRUE(stick->isHeld());
}

TEST_F(JoystickTest, OnePointerDrivesTheStickAtATime) {
    DynamicJoystick* stick = MakeJoystick();
    Drag(pressAt, pressAt + Vector2(50, 0), 2, 1);
    // The last argument is the pointer id. Pointer 2 presses the same area while pointer 1 holds
    // the stick, and must neither move the ring nor change the direction.
    Press({800, 1200}, 2);
    Move({900, 1200}, 2);
    EXPECT_EQ(RingCentre(stick), pressAt);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    // Only the release of the pointer that holds the stick may let it go.
    Release({900, 1200}, 2);
    EXPECT_TRUE(stick->isHeld());
    Release(pressAt + Vector2(50, 0), 1);
    EXPECT_FALSE(stick->isHeld());
}

TEST_F(JoystickTest, PressHookRunsAfterTheSticksOwnHandling) {
    auto* stick = MakeJoystick<HookedJoystick>();
    int raised = 0;
    // The event is counted apart from the override, so the test sees that both run once for each
    // press.
    stick->pressed.Subscribe([&](const PointerEventData&) { ++raised; });
    Press(pressAt);
    EXPECT_EQ(stick->presses, 1);
    EXPECT_TRUE(stick->ringShownAtHook);
    EXPECT_EQ(raised, 1);
    Release(pressAt);
    Press(pressAt);
    EXPECT_EQ(stick->presses, 2);
    EXPECT_EQ(raised, 2);
}

TEST_F(JoystickTest, VirtualInputGivesTheAxesOfADrag) {
    auto* stick = MakeJoystick<HookedJoystick>();
    // Going from zero to a direction starts a press, a further direction only moves the stick, and
    // zero releases it. That is why presses stays at 1 through the second call.
    stick->SetVirtualInput({0, 1});
    EXPECT_EQ(stick->Direction(), Vector2(0, 1));
    EXPECT_EQ(stick->presses, 1) << "the keyboard presses the stick like a finger";
    stick->SetVirtualInput({0.6f, 0.8f});
    EXPECT_EQ(stick->Direction(), Vector2(0.6f, 0.8f));
    EXPECT_EQ(stick->presses, 1);
    stick->SetVirtualInput(Vector2::zero);
    EXPECT_EQ(stick->Direction(), Vector2::zero);
    EXPECT_FALSE(stick->isHeld());

    // Virtual input goes through the same snapping as a drag, so the diagonal becomes (1, 1).
    stick->snapX = stick->snapY = true;
    stick->SetVirtualInput({0.7071f, 0.7071f});
    EXPECT_EQ(stick->Direction(), Vector2(1, 1));
}

TEST_F(JoystickTest, ArrowKeysDriveTheStick) {
    DynamicJoystick* stick = MakeJoystick();
    // Two arrows make (1, 1), which is scaled to length one: about 0.7071 on each axis, so a
    // diagonal is no stronger than a single key.
    input().KeyDown(KeyCode::UpArrow);
    input().KeyDown(KeyCode::RightArrow);
    Step();
    EXPECT_NEAR(stick->Horizontal(), std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(stick->Vertical(), std::sqrt(0.5f), 1e-4f);
    input().KeyUp(KeyCode::UpArrow);
    input().KeyUp(KeyCode::RightArrow);
    Step();
    EXPECT_EQ(stick->Direction(), Vector2::zero);
}

// A desktop player pressing arrows with a popup open: a finger there would tap the popup, so the
// keys must not steer the level under it either; keys still held steer once it has gone.
TEST_F(JoystickTest, KeysDoNotPressAStickThatAPopupCovers) {
    DynamicJoystick* stick = MakeJoystick();
    GameObject* popup = MakeStretched(canvas, "Overlay");  // later sibling: on top of the area
    popup->AddComponent<Image>()->color = Color(0, 0, 0, 0.7f);
    Step();

    input().KeyDown(KeyCode::W);
    Frames(3);
    EXPECT_FALSE(stick->isHeld()) << "the overlay takes the press";
    EXPECT_EQ(stick->Direction(), Vector2::zero);
    stick->SetVirtualInput({1, 0});
    EXPECT_FALSE(stick->isHeld()) << "by hand too";

    // W has been down all along and no new key event is sent, so the stick has to look at held
    // keys on each step, not just at the moment they go down.
    popup->SetActive(false);
    Step();
    EXPECT_TRUE(stick->isHeld()) << "the key still held presses it once the popup has gone";
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);

    // Cover matters only when a press starts; one already under way is not cut off by a popup that
    // appears later.
    popup->SetActive(true);
    Step();
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f) << "a press under way goes on, as a finger's drag would";
    input().KeyUp(KeyCode::W);
    Step();
    EXPECT_FALSE(stick->isHeld());
}

TEST_F(JoystickTest, AFingerTakesOverFromTheKeyboard) {
    DynamicJoystick* stick = MakeJoystick();
    // The virtual press is still held when the finger lands. If it kept its hold, Horizontal would
    // stay at 1.
    stick->SetVirtualInput({1, 0});
    Drag(pressAt, pressAt + Vector2(0, -50));
    EXPECT_NEAR(stick->Vertical(), -0.5f, 1e-4f);
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-4f);
}

TEST_F(JoystickTest, OutsideACanvasItSaysSo) {
    // The object has no parent, so no canvas can be found above it; the stick reports this in the
    // log and the frame still completes.
    GameObject* area = GameObject::CreateUI("Stick");
    area->AddComponent<DynamicJoystick>();
    Step();
    EXPECT_TRUE(log().Contains("The Joystick is not placed inside a canvas"));
}

}  // namespace
