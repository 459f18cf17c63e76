// Loading controllers: the parsed layer, defaults, and malformed documents rejected with a message
// that names the entry (and, through Resources, the file).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AnimatorTestSupport.h"

using namespace engine;

namespace {

class AnimatorControllerTest : public animtest::AnimatorFixture {};

// Reads the Guard controller through Resources, so the file lookup and the parser are both
// exercised. The values checked here are ones the file states itself; the next test covers those
// it leaves out.
TEST_F(AnimatorControllerTest, LoadsStatesParametersAndTransitions) {
    auto guard = Resources::Load<AnimatorController>("Guard");
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->name(), "Guard");
    // The size checks that use ASSERT end the test on a mismatch, because the lines after them
    // index into the same list and would read past the end of a shorter one.
    ASSERT_EQ(guard->parameters().size(), 1u);
    EXPECT_EQ(guard->parameters()[0].type, AnimatorParameterType::Int);
    // defaultState() is an index into states(), not a name, so it has to be looked up there to be
    // compared with one.
    EXPECT_EQ(guard->states()[guard->defaultState()].name, "Idle");
    EXPECT_EQ(guard->anyStateTransitions().size(), 3u);

    // FindState also gives an index into states(). It is used here without a check, so "Catch"
    // must stay in the Guard file for this line to be valid.
    const AnimatorState& state = guard->states()[guard->FindState("Catch")];
    EXPECT_FALSE(state.loop);
    EXPECT_FLOAT_EQ(state.length, 1.5f);
    ASSERT_EQ(state.events.size(), 2u);  // listed out of order in the file, kept in time order
    EXPECT_EQ(state.events[0].functionName, "OnCatCatched");
    EXPECT_EQ(state.events[1].functionName, "EnableWallCheck");
}

TEST_F(AnimatorControllerTest, OmittedValuesTakeTheirDefaults) {
    auto cat = Resources::Load<AnimatorController>("Cat");
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->defaultState(), 0);  // no defaultState: the first state listed
    // "Catched" must exist in the Cat file, as the index from FindState is used directly. Its
    // speed is expected to be 1, so a clip that names no speed plays in real time.
    const AnimatorState& catched = cat->states()[cat->FindState("Catched")];
    EXPECT_FALSE(catched.loop);
    EXPECT_FLOAT_EQ(catched.speed, 1.0f);
    // anyStateTransitions() holds indices into transitions() rather than the transitions
    // themselves, hence the double lookup. The first entry is the one examined, so reordering the
    // Any State transitions in the Cat file can change what is tested here.
    const AnimatorTransition& toDead = cat->transitions()[cat->anyStateTransitions()[0]];
    EXPECT_FALSE(toDead.hasExitTime);
    EXPECT_FALSE(toDead.canTransitionToSelf);
    EXPECT_FLOAT_EQ(toDead.duration, 0.25f);
    EXPECT_FLOAT_EQ(toDead.offset, 0.0f);
}

// One row of the two tables below. The message is searched for inside the error text, so a row may
// give the whole "entry: reason" text or only the part that matters, and wording around it can
// change without breaking the row.
struct MalformedCase {
    const char* what;
    const char* json;
    const char* message;  // expected fragment of the error
};

// Two states and one parameter of each type, for the transition and condition cases.
constexpr const char* kBase = R"("parameters": [{"name": "f", "type": "Float"}, {"name": "i", "type": "Int"},
    {"name": "b", "type": "Bool"}, {"name": "t", "type": "Trigger"}],
    "states": [{"name": "A"}, {"name": "B"}])";

// Closes kBase into a full document. kBase ends right after its states array, so the added text
// has to begin with its own comma: , "defaultState": "C" gives an object with four parameters,
// states A and B, and a default that names neither of them.
std::string WithBase(const std::string& rest) {
    return "{" + std::string(kBase) + rest + "}";
}

// Every row is well-formed JSON that breaks a rule of the controller format, so the parser of the
// JSON library accepts it and the refusal has to come from FromJson. Positions in the messages
// count from 0: the only transition of a row is transitions[0], and its first condition is
// conditions[0].
TEST_F(AnimatorControllerTest, MalformedDocumentsNameTheEntry) {
    // The parameters f, i, b and t of kBase are a Float, an Int, a Bool and a Trigger, so the
    // letter in a condition picks the type its mode is tested against. A row should hold one fault
    // only; with two, the error might name the other one.
    const MalformedCase cases[] = {
        {"unknown target state",
         R"(, "transitions": [{"from": "A", "to": "Nowhere", "conditions": [{"parameter": "b", "mode": "If"}]}])",
         "transitions[0] (A -> Nowhere): unknown state 'Nowhere' in 'to'"},
        {"unknown source state",
         R"(, "transitions": [{"from": "Nowhere", "to": "B", "hasExitTime": true, "exitTime": 1}])",
         "transitions[0] (Nowhere -> B): unknown state 'Nowhere' in 'from'"},
        {"Any State as a target",
         R"(, "transitions": [{"from": "A", "to": "Any State", "hasExitTime": true, "exitTime": 1}])",
         "unknown state 'Any State' in 'to'"},
        {"unknown parameter",
         R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "stat", "mode": "Equals", "threshold": 1}]}])",
         "transitions[0] (A -> B): conditions[0] ('stat'): unknown parameter 'stat'"},
        {"If on a float",
         R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "f", "mode": "If"}]}])",
         "mode 'If' does not apply to the Float parameter 'f'"},
        {"Greater on a trigger",
         R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "t", "mode": "Greater", "threshold": 0}]}])",
         "mode 'Greater' does not apply to the Trigger parameter 't'"},
        {"Equals on a float",
         R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "f", "mode": "Equals", "threshold": 1}]}])",
         "mode 'Equals' does not apply to the Float parameter 'f'"},
        {"IfNot on an int",
         R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "i", "mode": "IfNot"}]}])",
         "mode 'IfNot' does not apply to the Int parameter 'i'"},
        {"fractional int equality",
         R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "i", "mode": "Equals", "threshold": 1.5}]}])",
         "the threshold of an Int equality must be an integer"},
        {"missing threshold",
         R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "f", "mode": "Less"}]}])",
         "conditions[0] ('f'): 'threshold' is missing"},
        {"unknown mode",
         R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "b", "mode": "IsTrue"}]}])",
         "unknown mode 'IsTrue'"},
        {"neither condition nor exit time", R"(, "transitions": [{"from": "A", "to": "B"}])",
         "transitions[0] (A -> B): has neither conditions nor an exit time"},
        {"exit time without the flag",
         R"(, "transitions": [{"from": "A", "to": "B", "exitTime": 0.5, "conditions": [{"parameter": "b", "mode": "If"}]}])",
         "'exitTime' is given but 'hasExitTime' is not true"},
        {"exit time flag without a time",
         R"(, "transitions": [{"from": "A", "to": "B", "hasExitTime": true}])",
         "transitions[0] (A -> B): 'exitTime' is missing"},
        {"misspelt key", R"(, "transitions": [{"from": "A", "to": "B", "hasExitTim": true}])",
         "transitions[0] (A -> B): unknown key 'hasExitTim'"},
        {"unknown default state", R"(, "defaultState": "C")", "defaultState: unknown state 'C'"},
    };
    for (const MalformedCase& c : cases) {
        // Adds the row's description to a failure, which otherwise would show only the shared line
        // in this loop.
        SCOPED_TRACE(c.what);
        std::string error;
        auto controller = AnimatorController::FromJson(nlohmann::json::parse(WithBase(c.json)),
                                                       {"Test", "Test.json"}, error);
        // A refusal has two halves: no controller comes back, and the reason is left in error. The
        // error is printed on a mismatch so the actual wording can be compared with the row.
        EXPECT_FALSE(controller);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// These rows are complete documents, not additions to kBase, because the faults lie in the states
// and parameters that kBase already defines, or in the outermost value itself, as with the array
// [1, 2].
TEST_F(AnimatorControllerTest, MalformedStatesAndParametersNameTheEntry) {
    // An event time is checked against its own state's length: in a clip of 1.5 s a time of 2 is
    // refused, and the message quotes both the time and the permitted range.
    const MalformedCase cases[] = {
        {"no states", R"({"states": []})", "'states' must list at least one state"},
        {"zero length", R"({"states": [{"name": "A", "length": 0}]})",
         "states[0] ('A'): 'length' must be greater than 0"},
        {"negative speed", R"({"states": [{"name": "A", "speed": -1}]})",
         "states[0] ('A'): 'speed' must not be negative"},
        {"duplicate state", R"({"states": [{"name": "A"}, {"name": "A"}]})",
         "states[1] ('A'): a state named 'A' already exists"},
        {"reserved name", R"({"states": [{"name": "Any State"}]})",
         "states[0] ('Any State'): 'Any State' is reserved"},
        {"loop as text", R"({"states": [{"name": "A", "loop": "yes"}]})",
         "states[0] ('A'): 'loop' must be true or false"},
        {"event past the clip",
         R"({"states": [{"name": "Catch", "length": 1.5, "events": [{"time": 2, "function": "OnCatCatched"}]}]})",
         "states[0] ('Catch'): events[0] ('OnCatCatched'): 'time' 2 is outside the clip (0 to 1.5 s)"},
        {"event without a function", R"({"states": [{"name": "A", "events": [{"time": 0.5}]}]})",
         "states[0] ('A'): events[0]: 'function' is missing"},
        {"unknown parameter type",
         R"({"parameters": [{"name": "x", "type": "Double"}], "states": [{"name": "A"}]})",
         "parameters[0] ('x'): unknown type 'Double'"},
        {"duplicate parameter",
         R"({"parameters": [{"name": "x", "type": "Bool"}, {"name": "x", "type": "Int"}], "states": [{"name": "A"}]})",
         "parameters[1] ('x'): a parameter named 'x' already exists"},
        {"fractional int default",
         R"({"parameters": [{"name": "x", "type": "Int", "default": 0.5}], "states": [{"name": "A"}]})",
         "parameters[0] ('x'): 'default' of an Int must be an integer"},
        {"not an object", R"([1, 2])", "the document must be an object"},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto controller =
            AnimatorController::FromJson(nlohmann::json::parse(c.json), {"Test", "Test.json"}, error);
        EXPECT_FALSE(controller);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Goes through Resources instead of FromJson, so the error has to reach the log, and with the
// file's path added. The load itself yields nothing.
TEST_F(AnimatorControllerTest, LoadingAMalformedFileLogsTheFileAndTheEntry) {
    EXPECT_FALSE(Resources::Load<AnimatorController>("BrokenTransition"));
    // Exactly one entry is expected: one bad file gives one message, not one for each layer that
    // the failure passes through. The ASSERT also protects the reads of entry 0 below.
    ASSERT_EQ(log().Captured().size(), 1u);
    const std::string& line = log().Captured()[0].text;
    EXPECT_EQ(log().Captured()[0].type, LogType::Error);
    EXPECT_NE(line.find("animators/BrokenTransition.json"), std::string::npos) << line;
    // The broken entry is the second transition, index 1, so this also shows that the index
    // follows the position in the file instead of staying at 0.
    EXPECT_NE(
        line.find("transitions[1] (Move -> Idle): conditions[0] ('state'): mode 'If' does not apply to the "
                  "Int parameter 'state'"),
        std::string::npos)
        << line;
}

}  // namespace
