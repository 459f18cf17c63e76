// Input scripts: events applied on the frame whose real clock reaches their time, the composite
// events spelled out, every malformed script refused with its event index, and the recorder's
// output replaying to the same input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/InputRecorder.h"
#include "engine/app/InputScriptPlayer.h"
#include "engine/platform/Application.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

// What the game saw: every applied pointer and key event with the frame it was applied in.
struct Applied {
    int frame = 0;
    std::string what;
    // Lets a test compare a whole list of events with one EXPECT_EQ, so a missing, extra or
    // reordered event fails as surely as a wrong one.
    bool operator==(const Applied&) const = default;
};
// The test framework picks this operator up when a comparison fails and prints readable events
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Applied& a) {
    return os << "frame " << a.frame << ": " << a.what;
}

std::string Describe(const PointerEvent& e) {
    // Indexed by the numeric value of the event type, so the order of the names has to follow the
    // order of the enumerators in PointerEvent::Type.
    static const char* names[] = {"down", "move", "up", "cancel"};
    std::ostringstream os;
    // Default stream formatting prints 540.0f as "540", and the expected strings in the tests rely
    // on that.
    os << names[static_cast<int>(e.type)] << " " << e.pointerId << " (" << e.position.x << ", "
       << e.position.y << ")";
    return os.str();
}

// Both subscriptions append to one list, so pointer and key events keep their order relative to
// each other. The handlers capture this, so the log has to stay at its address and outlive the
// input it listens to, or at least the last event that input delivers.
class AppliedLog {
public:
    explicit AppliedLog(InputSystem& input) {
        input.pointerApplied.Subscribe([this](const PointerEvent& e) {
            events.push_back({Time::frameCount(), Describe(e)});
        });
        input.keyApplied.Subscribe([this](const KeyEvent& e) {
            events.push_back({Time::frameCount(),
                              std::string(e.down ? "keyDown " : "keyUp ") + std::string(KeyCodeName(e.key))});
        });
    }
    std::vector<Applied> events;
};

// A script that does not parse is reported with its error and replaced by an empty one, so the
// test goes on to its own checks instead of dereferencing an empty optional.
InputScript MustParse(std::string_view text) {
    std::string error;
    std::optional<InputScript> script = InputScript::ParseText(text, error);
    EXPECT_TRUE(script) << error;
    return script.value_or(InputScript{});
}

class InputScriptTest : public testsupport::RuntimeFixture {
protected:
    // Members are initialised in the order they are declared, after the base fixture has made the
    // runtime. The log below takes this reference, so input must stay declared before it.
    InputSystem& input = runtime().Get<InputSystem>();
    AppliedLog applied{input};
    InputScriptPlayer& player = runtime().Get<InputScriptPlayer>();
};

TEST_F(InputScriptTest, EventsApplyOnTheFirstFrameWhoseRealClockReachesTheirTime) {
    // 60 frames a second: frame k runs at real time k/60.
    player.Play(MustParse(R"([
        {"t": 0, "down": [540, 400]},
        {"t": 0.1, "move": [600, 400]},
        {"t": 0.105, "move": [610, 400]},
        {"t": 0.5, "up": [610, 400]},
        {"t": 0.5, "keyDown": "W"},
        {"t": 0.51, "keyUp": "W"}])"));
    RunFor(1.0);
    // An event waits for the first frame at or after its time: 0.1 is frame 6 exactly, 0.105 x 60
    // = 6.3 waits for frame 7, and 0.51 x 60 = 30.6 for frame 31. The two events at 0.5 share
    // frame 30 and keep their order in the script. Time 0 is applied on frame 1, the first one run
    // after Play.
    EXPECT_EQ(applied.events, (std::vector<Applied>{{1, "down 0 (540, 400)"},
                                                    {6, "move 0 (600, 400)"},
                                                    {7, "move 0 (610, 400)"},
                                                    {30, "up 0 (610, 400)"},
                                                    {30, "keyDown W"},
                                                    {31, "keyUp W"}}));
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(InputScriptTest, ScriptTimeStartsWhenPlayingStarts) {
    RunFor(2.0);
    player.Play(MustParse(R"([{"t": 0.05, "tap": [1, 2]}])"));
    // The two seconds above took 120 frames, and 0.05 s is three more, so frames 121 and 122 must
    // apply nothing. The Step that follows is frame 123 and applies both halves of the tap, the
    // press and the release.
    Frames(2);
    EXPECT_TRUE(applied.events.empty());
    Step();
    EXPECT_EQ(applied.events.size(), 2u) << "frame 123 is 0.05 s after the start";
}

TEST_F(InputScriptTest, CompositeEventsSpellOutTheirPresses) {
    // The screen is 1080 x 1920: the stick presses at the centre unless told otherwise.
    player.Play(MustParse(R"([
        {"t": 0, "stick": [0, 1], "for": 0.1},
        {"t": 0.2, "stick": [-0.5, 0], "for": 0, "at": [100, 100], "pointer": 1},
        {"t": 0.3, "tap": [10, 20]},
        {"t": 0.4, "tap": [10, 20], "for": 0.05},
        {"t": 0.5, "key": "Space"},
        {"t": 0.6, "key": "Return", "for": 0.02}])"));
    RunFor(1.0);
    // The default stick radius is 100, so [0, 1] drags from (540, 960) to (540, 1060), and [-0.5,
    // 0] from (100, 100) to (50, 100). Releases are timed from the event's own "t": the second tap
    // ends at 0.45 s, frame 27, and Return at 0.62 s, which is 37.2 frames and so waits for frame
    // 38. With no "for", or a "for" of 0, press and release fall in the same frame.
    EXPECT_EQ(applied.events, (std::vector<Applied>{{1, "down 0 (540, 960)"},
                                                    {1, "move 0 (540, 1060)"},
                                                    {6, "up 0 (540, 1060)"},
                                                    {12, "down 1 (100, 100)"},
                                                    {12, "move 1 (50, 100)"},
                                                    {12, "up 1 (50, 100)"},
                                                    {18, "down 0 (10, 20)"},
                                                    {18, "up 0 (10, 20)"},
                                                    {24, "down 0 (10, 20)"},
                                                    {27, "up 0 (10, 20)"},
                                                    {30, "keyDown Space"},
                                                    {30, "keyUp Space"},
                                                    {36, "keyDown Return"},
                                                    {38, "keyUp Return"}}));
}

// Records the application events every component hears.
class AppEventProbe : public Component {
public:
    // Not owned, and the handlers dereference it unchecked, so it must be set before the first
    // pause or focus event arrives and the list must outlive those events.
    std::vector<std::string>* heard = nullptr;
    void OnApplicationPause(bool paused) override { heard->push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard->push_back(focused ? "focus" : "unfocus"); }
};

TEST_F(InputScriptTest, BackgroundTakesTheAppAwayAndBringsItBackAsAPhoneDoes) {
    std::vector<std::string> heard;
    GameObject::Create("Probe")->AddComponent<AppEventProbe>()->heard = &heard;
    // The app is away from 0.1 s to 1.6 s. The checks fall at 0.2 s, 1.5 s and 1.7 s: inside that
    // time, shortly before its end and shortly after it.
    player.Play(MustParse(R"([{"t": 0.1, "background": 1.5}])"));
    RunFor(0.2);
    EXPECT_EQ(heard, (std::vector<std::string>{"unfocus", "pause"}));
    RunFor(1.3);
    EXPECT_EQ(heard.size(), 2u) << "still away";
    RunFor(0.2);
    // Coming back mirrors going away: focus is lost before the pause and regained after the
    // resume.
    EXPECT_EQ(heard, (std::vector<std::string>{"unfocus", "pause", "resume", "focus"}));
}

// A run on the stand-in network (reachable whatever the machine has).
class OnlineInputScriptTest : public testsupport::RuntimeFixture {
protected:
    // Static because the constructor calls it to build the argument of the base class, before any
    // member of this fixture exists.
    static RuntimeOptions Online() {
        RuntimeOptions options;
        options.network = RuntimeOptions::Network::Online;
        return options;
    }
    OnlineInputScriptTest() : RuntimeFixture(Online()) {}
    InputScriptPlayer& player = runtime().Get<InputScriptPlayer>();
};

TEST_F(OnlineInputScriptTest, OfflineTakesTheNetworkAwayForItsTimeAndGivesBackTheRunsOwn) {
    const NetworkReachability before = Application::internetReachability();
    // If the run began without a network, the checks during the offline time would pass even if
    // the script did nothing.
    ASSERT_NE(before, NetworkReachability::NotReachable);
    // Offline lasts from 0.1 s to 1.6 s, and the three checks sample 0.2 s, 1.5 s and 1.7 s.
    player.Play(MustParse(R"([{"t": 0.1, "offline": 1.5}])"));
    RunFor(0.2);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    RunFor(1.3);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable) << "still offline";
    RunFor(0.2);
    // Compared with the value saved at the start, because the script has to restore what the run
    // had and not some fixed kind of connection.
    EXPECT_EQ(Application::internetReachability(), before);
}

TEST_F(InputScriptTest, StickOptionsMoveThePressPointAndScaleTheDrag) {
    InputScriptOptions options;
    // These replace the screen centre and the radius of 100 used by default, so direction [1, 0]
    // ends at 200 + 1 x 50 = 250. The third event counted below is the release.
    options.stickOrigin = Vector2(200, 300);
    options.stickRadius = 50;
    player.Play(MustParse(R"([{"t": 0, "stick": [1, 0], "for": 0.05}])"), options);
    RunFor(0.1);
    ASSERT_EQ(applied.events.size(), 3u);
    EXPECT_EQ(applied.events[0].what, "down 0 (200, 300)");
    EXPECT_EQ(applied.events[1].what, "move 0 (250, 300)");
}

TEST_F(InputScriptTest, ADragMovesEveryFrameAndEndsExactlyOnItsTarget) {
    player.Play(
        MustParse(R"([{"t": 0.5, "drag": {"from": [100, 100], "to": [300, 100], "duration": 0.5}}])"));
    std::vector<float> xs;
    // A second subscriber beside the log, because the checks below need positions as numbers and
    // the log keeps them as text.
    input.pointerApplied.Subscribe([&](const PointerEvent& e) {
        if (e.type == PointerEvent::Type::Move) xs.push_back(e.position.x);
    });
    RunFor(1.5);
    ASSERT_EQ(applied.events.front(), (Applied{30, "down 0 (100, 100)"}));
    ASSERT_EQ(applied.events.back(), (Applied{60, "up 0 (300, 100)"}));
    // The moves cover frames 30 to 60 with both ends included. Each frame adds 200 / 30, about
    // 6.67: the first move is still at 100 and index 15, frame 45, is at 100 + 200 x 15 / 30 =
    // 200.
    ASSERT_EQ(xs.size(), 31u) << "one move per frame, 30 frames of dragging and the landing";
    // Strictly increasing, so a frame that repeats a position fails too, including a second move
    // on the landing point.
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_GT(xs[i], xs[i - 1]);
    EXPECT_NEAR(xs[15], 200.0f, 0.01f) << "halfway through, halfway across";
    // Compared exactly, since the last move has to be the target itself and not an interpolated
    // value that rounding left beside it.
    EXPECT_EQ(xs.back(), 300.0f);
}

// The message is the expected beginning of the error, so a row may leave out the rest of a long
// one.
struct Malformed {
    std::string script;
    std::string message;
};

TEST(InputScriptParse, MalformedScriptsAreRefusedWithTheEventAndTheProblem) {
    // The rows go from broken JSON, through the fields of a single event, to events that are valid
    // alone but impossible in sequence. For the latter the parser has to follow what is held: a
    // stick from 0 for 2 seconds keeps pointer 0 down until 2, so a tap at 1 is refused. Indices
    // in the messages count from 0.
    const std::vector<Malformed> cases = {
        {R"({"t": 1})", "an input script is a JSON list of events, not object"},
        {R"([{"t": 1, "down": [1, 2]},)", "not valid JSON (parse error at line 1, column 27"},
        // A number too large for a double used to abort the program.
        {R"([{"t": 1e400, "down": [1, 2]}])", "not valid JSON (number overflow parsing '1e400')"},
        {R"([5])", "event [0]: not an object (each event is {\"t\": seconds, <action>: ...})"},
        {R"([{"down": [1, 2]}])", "event [0]: missing \"t\" (seconds since the script started)"},
        {R"([{"t": "1", "down": [1, 2]}])", "event [0]: \"t\" must be a number of seconds >= 0, not \"1\""},
        {R"([{"t": -1, "down": [1, 2]}])", "event [0]: \"t\" must be a number of seconds >= 0, not -1"},
        {R"([{"t": 2, "tap": [1, 2]}, {"t": 1, "tap": [1, 2]}])",
         "event [1]: \"t\" 1 is earlier than the previous event's 2 (events must be in time order)"},
        {R"([{"t": 1}])",
         "event [0]: no action: give one of \"down\", \"move\", \"up\", \"cancel\", \"keyDown\", \"keyUp\", "
         "\"key\", "
         "\"tap\", \"stick\", \"drag\", \"background\", \"offline\""},
        {R"([{"t": 1, "down": [1, 2], "up": [1, 2]}])",
         "event [0]: more than one action (\"down\" and \"up\")"},
        {R"([{"t": 1, "dwn": [1, 2]}])", "event [0]: unknown field \"dwn\" (actions are \"down\", "},
        {R"([{"t": 1, "down": [1]}])", "event [0]: \"down\" must be a point [x, y], not [1]"},
        {R"([{"t": 1, "background": true}])",
         "event [0]: \"background\" must be the seconds the app stays away (>= 0), not true"},
        {R"([{"t": 1, "background": 2, "for": 1}])", "event [0]: \"for\" does not apply to \"background\""},
        {R"([{"t": 1, "offline": -3}])",
         "event [0]: \"offline\" must be the seconds the device has no network (>= 0), not -3"},
        {R"([{"t": 1, "tap": ["a", 2]}])", "event [0]: \"tap\" must be a point [x, y], not [\"a\",2]"},
        {R"([{"t": 1, "tap": [1, 2], "pointer": -1}])",
         "event [0]: \"pointer\" must be a whole number from 0 to 1000, not -1"},
        {R"([{"t": 1, "tap": [1, 2], "pointer": 1.5}])",
         "event [0]: \"pointer\" must be a whole number from 0 to 1000, not 1.5"},
        {R"([{"t": 1, "key": "A", "pointer": 1}])", "event [0]: \"pointer\" does not apply to \"key\""},
        {R"([{"t": 1, "down": [1, 2], "for": 1}])", "event [0]: \"for\" does not apply to \"down\""},
        {R"([{"t": 1, "tap": [1, 2], "for": -0.5}])",
         "event [0]: \"for\" must be a number of seconds >= 0, not -0.5"},
        {R"([{"t": 1, "stick": [0, 1]}])", "event [0]: \"stick\" needs \"for\": how many seconds to hold it"},
        {R"([{"t": 1, "stick": "up", "for": 1}])",
         "event [0]: \"stick\" must be a direction [x, y], not \"up\""},
        {R"([{"t": 1, "tap": [1, 2], "at": [1, 2]}])", "event [0]: \"at\" only applies to \"stick\""},
        {R"([{"t": 1, "stick": [0, 1], "for": 1, "at": 5}])",
         "event [0]: \"at\" must be a point [x, y], not 5"},
        {R"([{"t": 1, "key": "Spacebar"}])", "event [0]: unknown key \"Spacebar\""},
        {R"([{"t": 1, "keyDown": 32}])",
         "event [0]: \"keyDown\" must be a key name such as \"Space\" or \"W\", not 32"},
        {R"([{"t": 1, "cancel": [1, 2]}])",
         "event [0]: \"cancel\" must be true (the pointer is given by \"pointer\"), not [1,2]"},
        {R"([{"t": 1, "drag": [1, 2]}])",
         "event [0]: \"drag\" must be {\"from\": [x, y], \"to\": [x, y], \"duration\": seconds}, not [1,2]"},
        {R"([{"t": 1, "drag": {"from": [1, 2], "to": [3, 4]}}])",
         "event [0]: \"drag\" must be {\"from\": [x, y], \"to\": [x, y], \"duration\": seconds}; "
         "\"duration\" is "
         "missing or not a number of seconds >= 0"},
        {R"([{"t": 1, "drag": {"from": [1, 2], "to": [3], "duration": 1}}])",
         "event [0]: \"drag\" must be {\"from\": [x, y], \"to\": [x, y], \"duration\": seconds}; \"to\" is "
         "missing "
         "or not a point"},
        {R"([{"t": 1, "drag": {"from": [1, 2], "to": [3, 4], "duration": 1, "speed": 2}}])",
         "event [0]: \"drag\" must be {\"from\": [x, y], \"to\": [x, y], \"duration\": seconds}; unknown "
         "field "
         "\"speed\""},
        // Presses and releases that cannot happen in that order.
        {R"([{"t": 0, "down": [1, 2]}, {"t": 1, "down": [1, 2]}])",
         "event [1]: pointer 0 is already down (pressed by event [0] and not released yet)"},
        {R"([{"t": 0, "up": [1, 2]}])", "event [0]: pointer 0 is not down, so it cannot be released"},
        {R"([{"t": 0, "move": [1, 2], "pointer": 2}])",
         "event [0]: pointer 2 is not down, so it cannot move"},
        {R"([{"t": 0, "stick": [0, 1], "for": 2}, {"t": 1, "tap": [5, 5]}])",
         "event [1]: pointer 0 is already down (pressed by event [0] and not released yet)"},
        {R"([{"t": 0, "drag": {"from": [0, 0], "to": [9, 9], "duration": 1}}, {"t": 0.5, "up": [1, 1]}])",
         "event [1]: pointer 0 is held by event [0] (\"drag\"), which releases it itself"},
        {R"([{"t": 0, "stick": [1, 0], "for": 1, "pointer": 2}, {"t": 0.5, "cancel": true, "pointer": 2}])",
         "event [1]: pointer 2 is held by event [0] (\"stick\"), which releases it itself"},
        {R"([{"t": 0, "keyDown": "A"}, {"t": 1, "key": "A"}])",
         "event [1]: key A is already held (pressed by event [0] and not released yet)"},
        {R"([{"t": 0, "keyUp": "A"}])", "event [0]: key A is not held, so it cannot be released"},
    };
    for (const Malformed& c : cases) {
        // Declared inside the loop, so text left by an earlier row cannot satisfy a later one.
        std::string error;
        EXPECT_FALSE(InputScript::ParseText(c.script, error)) << c.script;
        // Cuts the error to the length of the expected text before comparing. The row that stops
        // after "column 27" thus does not depend on the JSON library's wording beyond that point.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.script << "\n  gave: " << error;
    }
}

TEST(InputScriptParse, ValidScriptsIncludingTheMouseHoveringAndAReleaseAtTheSameTime) {
    // These lie just inside the rules. Pointer 0 may move without a press, as a mouse does, while
    // the table above refuses that for pointer 2. A stick held from 0 to 1 is released before a
    // tap at 1 presses the same pointer. Pointers 0 and 1 can be down together.
    for (
        const char* ok :
        {R"([])", R"([{"t": 0, "move": [1, 2]}])",
         R"([{"t": 0, "stick": [0, 1], "for": 1}, {"t": 1, "tap": [5, 5]}])",
         R"([{"t": 0, "down": [1, 1], "pointer": 1}, {"t": 0, "down": [2, 2]}, {"t": 1, "cancel": true, "pointer": 1}])"}) {
        std::string error;
        EXPECT_TRUE(InputScript::ParseText(ok, error)) << ok << ": " << error;
    }
}

TEST_F(InputScriptTest, StartInputScriptNamesTheFileInItsErrors) {
    const auto dir = runtime().dataDir();
    std::string error;
    EXPECT_FALSE(StartInputScript(runtime(), dir / "missing.json", error));
    EXPECT_EQ(error, "input script " + (dir / "missing.json").string() + ": file not found");

    // Read for ever before: a device or a FIFO is no script.
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    EXPECT_FALSE(StartInputScript(runtime(), "/dev/zero", error));
    EXPECT_EQ(error, "input script /dev/zero: it is a device, not a regular file");
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // here does, so the kind of file has to be found out without waiting on it.
    EXPECT_FALSE(StartInputScript(runtime(), dir / "fifo.json", error));
    EXPECT_EQ(error, "input script " + (dir / "fifo.json").string() + ": it is a FIFO, not a regular file");

    // The first event is valid and the second is not, so this also covers a script that goes wrong
    // only part of the way through.
    std::ofstream(dir / "bad.json") << R"([{"t": 0, "tap": [1, 2]}, {"t": 1, "tap": 3}])";
    EXPECT_FALSE(StartInputScript(runtime(), dir / "bad.json", error));
    EXPECT_EQ(error, "input script " + (dir / "bad.json").string() +
                         ": event [1]: \"tap\" must be a point [x, y], not 3");
    // A refused file must start nothing, not even the valid tap at the head of bad.json.
    EXPECT_FALSE(player.isPlaying());

    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete when it is read on the next line.
    std::ofstream(dir / "good.json") << R"([{"t": 0, "tap": [1, 2]}])";
    EXPECT_TRUE(StartInputScript(runtime(), dir / "good.json", error)) << error;
    Step();
    // One tap counts as two events, and both are applied in the first step because the tap is at
    // time 0 with no "for".
    EXPECT_EQ(applied.events.size(), 2u);
}

// Live input over a few frames: two fingers, keys, a press and release in one frame.
void PlayLiveSession(InputSystem& input, Runtime& runtime) {
    // Input handed over between two steps is applied in the later one. This step has none, so the
    // first press lands on frame 2 and its recorded time is not 0.
    runtime.Step(1.0 / 60);
    // Fractional coordinates have to survive being written to the JSON file and read back.
    input.PointerDown(0, {100.5f, 200.25f});
    runtime.Step(1.0 / 60);
    input.PointerMove(0, {120.1f, 210.7f});
    input.PointerDown(1, {800, 900});
    input.KeyDown(KeyCode::W);
    runtime.Step(1.0 / 30);  // a long frame
    input.PointerMove(1, {790, 905});
    runtime.Step(1.0 / 60);
    input.PointerUp(0, {130, 220});
    input.PointerCancel(1);
    runtime.Step(1.0 / 60);
    // A press and release with no time between them: replay has to keep the order inside a frame,
    // or the release would come before its press.
    input.PointerDown(0, {5, 5});
    input.PointerUp(0, {5, 5});
    input.KeyUp(KeyCode::W);
    input.KeyDown(KeyCode::Space);
    input.KeyUp(KeyCode::Space);
    runtime.Step(1.0 / 60);
    input.PointerMove(0, {7, 9});  // hovering
    // Frames here last 1/60, 1/30 and 0.1 s, so an event finds its frame again only through its
    // recorded time, in a replay that steps by the same lengths.
    runtime.Step(0.1);
    runtime.Step(1.0 / 60);
}

TEST_F(InputScriptTest, ARecordingReplaysToTheSameInputOnTheSameFrames) {
    const auto file = runtime().dataDir() / "recorded.json";
    std::string error;
    // Recording has to start before the session, as the recorder leaves out releases whose press
    // it did not see.
    ASSERT_TRUE(StartInputRecording(runtime(), file, error)) << error;
    PlayLiveSession(input, runtime());
    const std::vector<Applied> live = applied.events;
    // One event for each input call in PlayLiveSession. It also makes sure the comparison at the
    // end is not between two empty lists.
    ASSERT_EQ(live.size(), 13u);

    // Read while the recorder is still running, so the file has to be complete, valid JSON without
    // any call to Stop.
    std::ifstream in(file);
    const nlohmann::json onDisk = nlohmann::json::parse(in);
    EXPECT_EQ(onDisk, runtime().Get<InputRecorder>().recorded()) << "the file is complete after every frame";

    // Replay the file in a fresh run with the same frame lengths and no live input.
    Runtime replay;
    // Subscribed before the script starts, so no replayed event can be missed.
    AppliedLog replayed(replay.Get<InputSystem>());
    ASSERT_TRUE(StartInputScript(replay, file, error)) << error;
    InputSystem unused(replay);  // the live session feeds this one, which nothing reads
    // Called again for its steps, which give the replay the frame lengths of the live run.
    PlayLiveSession(unused, replay);
    // Applied includes the frame number, so this compares timing as well as order, pointer,
    // position and key.
    EXPECT_EQ(replayed.events, live);
}

TEST_F(InputScriptTest, TheRecorderKeepsTheLastMoveOfAFrameAndSkipsPressesItDidNotSee) {
    // Pressed and stepped before the recorder starts, so it never sees these presses. The later
    // move and release of pointer 1 and the release of key A must therefore be missing from the
    // recording.
    input.PointerDown(1, {1, 1});
    input.KeyDown(KeyCode::A);
    Step();
    InputRecorder& recorder = runtime().Get<InputRecorder>();
    recorder.Start();
    // Moves of one pointer within a frame collapse into the last, but only up to the next press:
    // 10 and 11 leave 11, the press at 12 is kept, and 13 and 14 leave 14. Merging across the
    // press would lose where the pointer hovered before it.
    input.PointerMove(0, {10, 10});
    input.PointerMove(0, {11, 10});
    input.PointerDown(0, {12, 10});
    input.PointerMove(0, {13, 10});
    input.PointerMove(0, {14, 10});
    input.PointerMove(1, {2, 2});
    input.PointerUp(1, {3, 3});
    input.KeyUp(KeyCode::A);
    Step();
    // Pointer 1 was released above, so this is a new press that the recorder does see, and it is
    // recorded.
    input.PointerDown(1, {4, 4});
    Step();
    recorder.Stop();
    // Times count from Start and are cut down to whole microseconds: 1/60 s becomes 0.016666 and
    // 2/60 s becomes 0.033333. Rounding up to 0.016667 would put the event just after its frame's
    // clock, and a replay would apply it one frame late.
    const double t1 = std::floor(1e6 / 60) / 1e6;
    const double t2 = std::floor(2e6 / 60) / 1e6;
    // The times are written with the library's own dump so that they parse back to the same
    // doubles, as the comparison is exact. Pointer 0 is the default and is left out; pointer 1 is
    // written.
    EXPECT_EQ(recorder.recorded(), nlohmann::json::parse(R"([
        {"t": )" + nlohmann::json(t1).dump() + R"(, "move": [11, 10]},
        {"t": )" + nlohmann::json(t1).dump() + R"(, "down": [12, 10]},
        {"t": )" + nlohmann::json(t1).dump() + R"(, "move": [14, 10]},
        {"t": )" + nlohmann::json(t2).dump() + R"(, "down": [4, 4], "pointer": 1}])"));
    std::string error;
    // The recording must also pass the script's own rules. Had the release of key A been kept, the
    // script would be refused for releasing a key that is not held.
    EXPECT_TRUE(InputScript::Parse(recorder.recorded(), error)) << error;
}

TEST_F(InputScriptTest, RecordingIntoAFolderThatDoesNotExistFails) {
    std::string error;
    // Neither folder in the path is created on the way, so the failure shows when recording starts
    // and not at the first frame written.
    const auto file = runtime().dataDir() / "no" / "such" / "folder.json";
    EXPECT_FALSE(StartInputRecording(runtime(), file, error));
    EXPECT_EQ(error, "cannot write the input recording " + file.string());
}

}  // namespace
