// Input frame semantics: down/held/up per frame for the pointer and keys, presses and releases
// that share a frame, two fingers, the keyboard's virtual stick.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

// Feeds raw pointer and key events to an InputSystem and checks what the following frames read.
// Events queue until the input phase applies them, so each check comes after the step that applies
// its events. One shared table drives the pointer and then a key through the same sequences, on
// private systems advanced by OnInput. The other fixture tests feed the runtime's own system, call
// Step, and read back mostly through the static Input facade. The key name test at the end needs
// no runtime.
class InputTest : public testsupport::RuntimeFixture {
protected:
    InputSystem& input = runtime().Get<InputSystem>();
};

// What a frame reads about one switch (the pointer's button 0, or a key).
struct SwitchView {
    bool down = false;
    bool held = false;
    bool up = false;
    // Compares all three flags, so one EXPECT_EQ checks a whole frame.
    bool operator==(const SwitchView&) const = default;
};
// Lets gtest print the flags by name when a frame does not match.
std::ostream& operator<<(std::ostream& os, const SwitchView& v) {
    return os << "{down " << v.down << ", held " << v.held << ", up " << v.up << "}";
}

enum Raw { Press, Release };

// Both vectors are indexed by frame, so `expected` needs an entry for each entry of `frames`. An
// empty inner vector is a frame without new events, which shows how long a state lasts.
struct SwitchCase {
    std::string name;
    std::vector<std::vector<Raw>> frames;  // raw events fed before each frame
    std::vector<SwitchView> expected;      // what each frame reads
};

// A frame can show one press and one release of a switch. Release then press fits in one frame and
// leaves the switch held: {true, true, true}. In Press, Release, Press, Release the third event
// would be a second press, so it and its release wait, and two frames in a row read {true, false,
// true}.
const std::vector<SwitchCase> kSwitchCases = {
    {"press, hold, release",
     {{Press}, {}, {Release}, {}},
     {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
    {"press and release in one frame are both seen",
     {{Press, Release}, {}},
     {{true, false, true}, {false, false, false}}},
    {"release and press again in one frame",
     {{Press}, {Release, Press}, {}},
     {{true, true, false}, {true, true, true}, {false, true, false}}},
    {"two taps in one frame: the second waits a frame",
     {{Press, Release, Press, Release}, {}, {}},
     {{true, false, true}, {true, false, true}, {false, false, false}}},
    {"release without a press is ignored",
     {{Release}, {Press}},
     {{false, false, false}, {true, true, false}}},
};

// Plays every case into a fresh InputSystem: `feed` gives it one raw event, `read` tells what a
// frame then sees of the switch.
void PlaySwitchCases(Runtime& runtime, const std::function<void(InputSystem&, Raw)>& feed,
                     const std::function<SwitchView(const InputSystem&)>& read) {
    for (const SwitchCase& c : kSwitchCases) {
        SCOPED_TRACE(c.name);
        // A new system for each case keeps a switch left held by one case, as the last one does,
        // out of the next.
        InputSystem fresh(runtime);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (Raw r : c.frames[f])
                feed(fresh, r);
            // Applies the queue of this local system directly; the fixture's Step is not used
            // here.
            fresh.OnInput();
            EXPECT_EQ(read(fresh), c.expected[f]) << "frame " << f;
        }
    }
}

TEST_F(InputTest, PointerZeroIsMouseButtonZeroFrameByFrame) {
    PlaySwitchCases(
        runtime(),
        [](InputSystem& in, Raw r) {
            if (r == Press)
                in.PointerDown(0, {10, 20});
            else
                in.PointerUp(0, {10, 20});
        },
        [](const InputSystem& in) {
            return SwitchView{in.ButtonDown(0), in.Button(0), in.ButtonUp(0)};
        });
}

TEST_F(InputTest, KeysFollowTheSameFrameRules) {
    PlaySwitchCases(
        runtime(),
        [](InputSystem& in, Raw r) {
            if (r == Press)
                in.KeyDown(KeyCode::Space);
            else
                in.KeyUp(KeyCode::Space);
        },
        [](const InputSystem& in) {
            // Return is never fed, so this catches a Space event that leaks into another key.
            EXPECT_FALSE(in.Key(KeyCode::Return));
            return SwitchView{in.KeyPressedThisFrame(KeyCode::Space), in.Key(KeyCode::Space),
                              in.KeyReleasedThisFrame(KeyCode::Space)};
        });
}

TEST_F(InputTest, TheStaticFacadeReadsTheRuntimesInputAfterTheInputPhase) {
    input.PointerDown(0, {540, 400});
    input.KeyDown(KeyCode::W);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "nothing applies before the frame";
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_EQ(Input::mousePosition(), Vector2(540, 400));
    EXPECT_TRUE(Input::anyKey());
    // The key is already held, so a repeated KeyDown must keep it held without a second down edge.
    input.KeyDown(KeyCode::W);  // auto-repeat from the device
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
}

TEST_F(InputTest, TwoFingersAreTouchesAndOnlyTheFirstIsMouseButtonZero) {
    // Finger 1 goes down first and alone. It counts as a touch, but mouse button 0 follows pointer
    // id 0, not the order of arrival.
    input.PointerDown(1, {300, 300});
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a second finger is not the first touch";

    input.PointerDown(0, {100, 100});
    // From (300, 300) to (310, 290) gives the delta (10, -10) checked below.
    input.PointerMove(1, {310, 290});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1) << "touches keep the order they went down in";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    // The lift carries its own position, which the ended touch must report in place of the last
    // move's.
    input.PointerUp(1, {320, 280});
    Step();
    ASSERT_EQ(Input::touchCount(), 2) << "a finger lifted this frame is still listed, as ended";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 280));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // The ended touch drops out one frame later, and finger 0 shifts from index 1 to index 0.
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range gives a default touch";
}

TEST_F(InputTest, PointerEventsOfTheFrameInOrderAndRaisedAsApplied) {
    std::vector<std::string> raised;
    // Records type and pointer id as each event is applied. The casts rely on the enum's values:
    // "0/1" is a Down of pointer 1, "1/0" a Move of pointer 0 and "3/1" a Cancel of pointer 1.
    input.pointerApplied.Subscribe([&](const PointerEvent& e) {
        raised.push_back(std::to_string(static_cast<int>(e.type)) + "/" + std::to_string(e.pointerId));
    });
    input.PointerMove(0, {5, 5});  // the mouse hovering: a move without a press
    input.PointerMove(2, {1, 1});  // a finger that is not down: ignored
    input.PointerUp(3, {1, 1});    // ignored as well
    input.PointerDown(0, {10, 10});
    input.PointerDown(1, {50, 50});
    input.PointerMove(0, {12, 10});
    input.PointerCancel(1);
    Step();
    const auto& events = Input::pointerEvents();
    // Seven events were fed; the move and the lift of fingers that are not down leave five.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, PointerEvent::Type::Move);
    EXPECT_EQ(events[1].type, PointerEvent::Type::Down);
    EXPECT_EQ(events[2].pointerId, 1);
    EXPECT_EQ(events[3].position, Vector2(12, 10));
    EXPECT_EQ(events[4].type, PointerEvent::Type::Cancel);
    EXPECT_EQ(events[4].position, Vector2(50, 50)) << "a cancel reports where the finger was";
    EXPECT_EQ(raised, (std::vector<std::string>{"1/0", "0/0", "0/1", "1/0", "3/1"}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);

    Step();
    EXPECT_TRUE(Input::pointerEvents().empty()) << "events belong to one frame";
}

TEST_F(InputTest, EventsFedWhileAFrameAppliesInputWaitForTheNextFrame) {
    input.pointerApplied.Subscribe([&](const PointerEvent& e) {
        // Feeds a release from inside the input phase. It must not join the frame being applied,
        // so the button reads held first and up only after the second Step.
        if (e.type == PointerEvent::Type::Down) input.PointerUp(0, e.position);
    });
    input.PointerDown(0, {1, 1});
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, ReleaseAllEndsEveryPointerKeyAndButtonIncludingQueuedPresses) {
    input.PointerDown(0, {1, 1});
    input.KeyDown(KeyCode::A);
    Step();
    input.PointerDown(1, {2, 2});  // still queued when focus goes
    // This is mouse button 1, a separate switch from pointer 1 above.
    input.MouseButtonDown(1);
    input.ReleaseAll();
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // The queued press is not dropped: its down edge still shows, but the button is already
    // released by the end of the frame.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(input.PointersDown().empty());
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, ArrowsAndWasdMakeTheVirtualStick) {
    // One over the square root of two: a diagonal (1, 1) is scaled to length 1.
    const float d = 0.70710678f;
    struct Case {
        std::vector<KeyCode> held;
        Vector2 stick;
    };
    // Keys for the same direction do not add up, so W with UpArrow gives 1, not 2. Opposite keys
    // cancel, so A, D and W together leave (0, 1) at full length, with no diagonal scaling.
    const std::vector<Case> cases = {
        {{}, {0, 0}},
        {{KeyCode::UpArrow}, {0, 1}},
        {{KeyCode::S}, {0, -1}},
        {{KeyCode::A}, {-1, 0}},
        {{KeyCode::RightArrow}, {1, 0}},
        {{KeyCode::W, KeyCode::D}, {d, d}},
        {{KeyCode::DownArrow, KeyCode::LeftArrow}, {-d, -d}},
        {{KeyCode::W, KeyCode::UpArrow}, {0, 1}},
        {{KeyCode::A, KeyCode::D}, {0, 0}},
        {{KeyCode::A, KeyCode::D, KeyCode::W}, {0, 1}},
        {{KeyCode::Space}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held)
            input.KeyDown(k);
        Step();
        EXPECT_EQ(Input::virtualStick(), c.stick) << "keys held: " << c.held.size();
        for (KeyCode k : c.held)
            input.KeyUp(k);
        // Applies the releases, so the next case starts from a centred stick.
        Step();
        EXPECT_EQ(Input::virtualStick(), Vector2::zero);
    }
}

TEST(KeyCodeNames, RoundTripAndRejectUnknown) {
    // Walks the enum by number, so each value from 1 to F12 needs a name that maps back to it.
    // Zero is left out, and a key placed after F12 would not be covered.
    for (int k = 1; k <= static_cast<int>(KeyCode::F12); ++k) {
        const auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::Space), "Space");
    EXPECT_FALSE(KeyCodeFromName("None"));
    // Lookup is case-sensitive: "Space" is a name, "space" is not.
    EXPECT_FALSE(KeyCodeFromName("space"));
    EXPECT_FALSE(KeyCodeFromName(""));
}

}  // namespace
