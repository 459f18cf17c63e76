// Every kind of bad scene or prefab is refused whole, with a message that says which file, which
// object, which component and field, and what is wrong.
#include <gtest/gtest.h>

#include <cctype>

#include "AssetsFixture.h"

namespace assetstest {
namespace {

using namespace engine;

// Each row of a table describes one broken scene, sometimes with a broken prefab, and the
// fragments its error message must contain. The test body runs once per row: it writes the files
// into a fresh assets folder, tries to load the scene, and checks that no object exists and that
// the last logged message holds the fragments. Two helpers build the longer scene texts. To cover
// another kind of error, add a row; no new test code is needed.
struct BadDocument {
    // Stripped to letters and digits this becomes the test's name, so two rows must not differ
    // only in spaces or punctuation.
    std::string what;
    std::string scene;                  // assets/scenes/Case.json
    std::vector<std::string> expected;  // fragments of the logged message
    std::string prefab = {};            // assets/prefabs/Extra.json, when the case needs one
};

// GoogleTest finds this function through the namespace of BadDocument, so it has to stay beside
// the struct. It makes a failure show the short description and not the raw bytes of the row.
void PrintTo(const BadDocument& bad, std::ostream* out) {
    *out << bad.what;
}

// A scene with one root "Root" whose child "Child" carries the component under test.
std::string WithProbeFields(const std::string& fields) {
    // The text is pasted in as it is, so it must be a whole JSON object such as {"count": 1}. The
    // closing brackets end, in turn, the component, its list, Child, the children, Root, the
    // objects and the scene.
    return R"({"objects": [{"name": "Root", "children": [{"name": "Child", "components": [{"type": "TestProbe",
              "fields": )" +
           fields + "}]}]}]}";
}

// The rows append the quoted field name and the complaint, hence the space at the end. It must
// stay above kBadDocuments, whose initializer reads it: strings at namespace scope are built in
// the order they are written.
const std::string kChildProbe = "assets/scenes/Case.json: object 'Root/Child', component 'TestProbe', field ";

class DocumentErrorsTest : public AssetsFixture, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(DocumentErrorsTest, IsRefusedWithAPreciseMessageAndNothingIsCreated) {
    const BadDocument& bad = GetParam();
    // The name is fixed because the expected messages spell out "Case.json". Each case has its own
    // copy of the assets folder, so the files of one never reach another.
    WriteAsset("scenes/Case.json", bad.scene);
    // Rows without a prefab text use prefabs such as Guard and LoopA from the copied test data, or
    // name one that does not exist.
    if (!bad.prefab.empty()) WriteAsset("prefabs/Extra.json", bad.prefab);

    EXPECT_FALSE(SceneManager::LoadScene("Case"));
    // A frame is run after the refusal so that objects created late would be caught as well.
    Step();
    EXPECT_TRUE(GameObject::AllObjects(true).empty());
    // Has to stop the test here, since back() on an empty log is undefined.
    ASSERT_FALSE(log().Captured().empty());
    // Only the newest entry is read, so the refusal must be the last thing logged, even after the
    // Step above.
    const std::string& message = log().Captured().back().text;
    // Fragments are searched for one by one, so a row can leave out the parts of a message it does
    // not care about. Every fragment it lists must be found.
    for (const std::string& fragment : bad.expected)
        EXPECT_NE(message.find(AssetPaths(fragment)), std::string::npos) << message;
}

// A chain of `depth` objects, each the only child of the one before.
std::string ChildrenDeep(int depth) {
    // For depth 2 the result is {"objects": [{"name": "C", "children": [{"name": "C", "children":
    // []}]}]}. Each object adds two levels, itself and its array, on top of the two of the scene,
    // so the 50th object opens level 101 and passes the limit of 100.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "C", "children": [)";
    // Closes the array and the object of each level; the return below closes the outer list and
    // the scene.
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text + "]}";
}

// A row gives the description, the scene, the fragments and, if needed, the text of prefab Extra.
// Positions in messages count from different starts. Columns start at 1: in the malformed scene
// the second comma is character 27. Elements, calls and overrides start at 0, so "two" in [1,
// "two"] is element 1. The number 3000000000 is refused because count is an int, which ends at
// 2147483647. For errors inside prefabs the message goes from the outside in: the scene file and
// object, then each prefab with its own file and object.
const BadDocument kBadDocuments[] = {
    {"children nested twenty thousand deep",
     ChildrenDeep(20000),
     {"assets/scenes/Case.json: nested too deep: arrays and objects inside each other beyond 100 levels at "
      "line 1, "
      "column "}},
    {"malformed JSON",
     R"({"objects": [{"name": "A",, }]})",
     {"Scene 'Case' couldn't be loaded: assets/scenes/Case.json: not valid JSON (parse error at line 1, "
      "column 27"}},
    {"not a scene", R"([{"name": "A"}])", {"assets/scenes/Case.json: expected a scene {\"objects\": [...]}"}},
    {"unknown key",
     R"({"objects": [{"name": "Root", "compnents": []}]})",
     {"assets/scenes/Case.json: object 'Root': unknown key 'compnents'"}},
    {"unknown component type",
     R"({"objects": [{"name": "Root", "children": [{"name": "Child",
       "components": [{"type": "NoSuchThing"}]}]}]})",
     {"assets/scenes/Case.json: object 'Root/Child': unknown component type 'NoSuchThing'"}},
    {"unknown field",
     WithProbeFields(R"({"cuont": 1})"),
     {kChildProbe + "'cuont': no such field (fields: count, speed,"}},
    {"wrong type",
     WithProbeFields(R"({"flag": 1})"),
     {kChildProbe + "'flag': expected true or false, got 1"}},
    {"fraction for a whole number",
     WithProbeFields(R"({"count": 2.5})"),
     {kChildProbe + "'count': expected a whole number, got 2.5"}},
    {"number out of range",
     WithProbeFields(R"({"count": 3000000000})"),
     {kChildProbe + "'count': the number 3000000000 is out of range"}},
    {"misspelt enum member",
     WithProbeFields(R"({"mode": "Yoyo"})"),
     {kChildProbe + "'mode': expected one of incremental, yoyo, lookAround, got \"Yoyo\""}},
    {"element of a list",
     WithProbeFields(R"({"numbers": [1, "two"]})"),
     {kChildProbe + "'numbers': element 1: expected a whole number, got \"two\""}},
    {"asset reference of the wrong shape",
     WithProbeFields(R"({"bullet": 3})"),
     {kChildProbe + "'bullet': expected an asset reference like {\"asset\": \"Name\"}, got 3"}},
    {"missing prefab in a field",
     WithProbeFields(R"({"bullet": {"asset": "Nope"}})"),
     {kChildProbe + "'bullet': prefab 'Nope' cannot be loaded: assets/prefabs/Nope.json: file not found"}},
    {"reference of the wrong shape",
     WithProbeFields(R"({"target": "Root"})"),
     {kChildProbe +
      "'target': expected a reference like {\"ref\": \"Path/To/Object\"} or null, got \"Root\""}},
    {"reference to a missing object",
     WithProbeFields(R"({"target": {"ref": "Root/Missing"}})"),
     {kChildProbe + "'target': path 'Root/Missing': 'Root' has no child named 'Missing'"}},
    {"child index out of range",
     WithProbeFields(R"({"target": {"ref": "Root/#5"}})"),
     {kChildProbe + "'target': path 'Root/#5': 'Root' has no child #5 (it has 1)"}},
    {"reference to an object without the component",
     WithProbeFields(R"({"peer": {"ref": "Root"}})"),
     {kChildProbe + "'peer': 'Root' has no TestProbe component (it has no components)"}},
    {"reference leaving the scene",
     WithProbeFields(R"({"target": {"ref": "../../.."}})"),
     {kChildProbe + "'target': path '../../..' leaves the scene"}},
    {"ambiguous name",
     R"({"objects": [{"name": "Root", "children": [{"name": "Twin"}, {"name": "Twin"},
       {"name": "User", "components": [{"type": "TestProbe", "fields": {"target": {"ref": "Root/Twin"}}}]}]}]})",
     {"object 'Root/User', component 'TestProbe', field 'target': path 'Root/Twin' is ambiguous: 2 children "
      "of "
      "'Root' are named 'Twin'; use '#index'"}},
    {"event calling an unregistered method",
     WithProbeFields(R"({"onHit": [{"target": "Root/Child", "component": "TestProbe", "method": "Pong"}]})"),
     {kChildProbe +
      "'onHit': call 0: TestProbe has no method 'Pong' (methods are registered with .Method(...))"}},
    {"unknown layer",
     R"({"objects": [{"name": "Root", "layer": "Wal"}]})",
     {"assets/scenes/Case.json: object 'Root': unknown layer 'Wal'"}},
    {"missing placed prefab",
     R"({"objects": [{"name": "Root", "children": [{"prefab": "Nope"}]}]})",
     {"assets/scenes/Case.json: object 'Root/Nope': prefab 'Nope': assets/prefabs/Nope.json: file not "
      "found"}},
    {"prefabs placing each other",
     R"({"objects": [{"prefab": "LoopA"}]})",
     {"assets/scenes/Case.json: object 'LoopA': prefab 'LoopA': assets/prefabs/LoopA.json: object "
      "'LoopA/LoopB': "
      "prefab 'LoopB': assets/prefabs/LoopB.json: object 'LoopB/LoopA': prefab 'LoopA': it contains itself "
      "(LoopA -> LoopB -> "
      "LoopA)"}},
    {"error inside a placed prefab",
     R"({"objects": [{"name": "Root", "children": [{"prefab": "Extra"}]}]})",
     {"object 'Root/Extra': prefab 'Extra': assets/prefabs/Extra.json: object 'Extra/Body', component "
      "'TestProbe', field 'speed': expected a number, got \"fast\""},
     R"({"name": "Extra", "children": [{"name": "Body", "components": [{"type": "TestProbe",
        "fields": {"speed": "fast"}}]}]})"},
    {"prefab reference leaving the prefab",
     R"({"objects": [{"prefab": "Extra"}]})",
     {"assets/prefabs/Extra.json: object 'Extra', component 'TestProbe', field 'target': path '..' leaves "
      "the "
      "prefab 'Extra'"},
     R"({"name": "Extra", "components": [{"type": "TestProbe", "fields": {"target": {"ref": ".."}}}]})"},
    {"override of a missing object",
     R"({"objects": [{"prefab": "Guard", "overrides": [{"path": "Modle",
       "active": false}]}]})",
     {"assets/scenes/Case.json: object 'Guard', override 0: path 'Modle': 'Guard' has no child named "
      "'Modle'"}},
    {"override with a bad value",
     R"({"objects": [{"prefab": "Guard", "overrides": [{"path": "Model",
       "component": "TestProbe", "fields": {"speed": "fast"}}]}]})",
     {"assets/scenes/Case.json: object 'Guard/Model', component 'TestProbe', field 'speed': expected a "
      "number, "
      "got \"fast\""}},
    {"override of a missing component",
     R"({"objects": [{"prefab": "Guard", "overrides": [{"path": "Eyes",
       "component": "TestProbe", "fields": {"speed": 1}}]}]})",
     {"assets/scenes/Case.json: object 'Guard', override 0: 'Guard/Eyes' has no TestProbe component"}},
    {"transform as a component",
     R"({"objects": [{"name": "Root", "components": [{"type": "Transform"}]}]})",
     {"object 'Root', component 'Transform': the transform is written with \"transform\""}},
    {"bad transform value",
     R"({"objects": [{"name": "Root", "transform": {"position": [1, 2]}}]})",
     {"object 'Root', transform 'position': expected [x, y, z] or {\"x\": .., \"y\": .., \"z\": ..}, got "
      "[1,2]"}},
};

// Every row becomes a test of its own, with its own fixture and runtime, so one failing row does
// not hide the others.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentErrorsTest, ::testing::ValuesIn(kBadDocuments),
                         [](const ::testing::TestParamInfo<BadDocument>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique: "malformed JSON" becomes
                             // "malformedJSON". The cast is needed because isalnum is undefined
                             // for negative char values.
                             for (char c : info.param.what)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
}  // namespace assetstest
