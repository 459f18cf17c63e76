// Field values read from JSON: what each codec accepts, what it refuses, and that what it writes
// reads back the same.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AssetsFixture.h"
#include "engine/assets/FieldCodec.h"
#include "support/WrittenJson.h"

namespace assetstest {
namespace {

using namespace engine;
using nlohmann::json;

// Feeds JSON text to the codecs of the field types and checks the returned flag, the decoded value
// and the wording of the error, then writes values and reads them back. Tables of cases go through
// Check, which parses a row, calls Read and compares either the value or a fragment of the error.
// RoundTrip sends a value through the writer and then the reader, to show that the two agree. The
// asset test calls Read directly instead, because it looks inside the loaded object.
template <class T>
struct Case {
    const char* json;
    bool accepted;
    T expected{};                 // when accepted
    std::string errorFragment{};  // when refused
};

class FieldCodecTest : public AssetsFixture {
protected:
    // A row gets a fresh value, error and context, so nothing carries over from the row before.
    // json::parse throws on malformed text, so even a row the codec must refuse has to be valid
    // JSON.
    template <class T>
    void Check(const std::vector<Case<T>>& cases) {
        for (const Case<T>& c : cases) {
            T value{};
            std::string error;
            LoadContext context;
            const bool ok = FieldCodec<T>::Read(value, json::parse(c.json), context, error);
            EXPECT_EQ(ok, c.accepted) << c.json << " -> " << error;
            if (ok && c.accepted) {
                EXPECT_TRUE(value == c.expected) << c.json;
            } else if (!ok) {
                // An accepted row has an empty fragment, which find reports at position 0, so a
                // wrongly refused row fails once above and not again here.
                EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.json << " -> " << error;
            }
        }
    }

    // A refused read is reported without stopping, since gtest's fatal assertions cannot be used
    // in a function that returns a value. The caller then gets `back` as the codec left it.
    template <class T>
    T RoundTrip(const T& value) {
        SaveContext save;
        LoadContext load;
        T back{};
        std::string error;
        EXPECT_TRUE(FieldCodec<T>::Read(back, testsupport::Written<T>(value, save), load, error)) << error;
        return back;
    }
};

TEST_F(FieldCodecTest, Numbers) {
    // The limits are those of a 32-bit int: -2147483648 still fits, while 2147483648 is one past
    // the largest value. What counts is being whole, not how it is spelled, so 4.0 reads as 4.
    Check<int>({{"3", true, 3},
                {"-2147483648", true, -2147483648},
                {"4.0", true, 4},
                {"2.5", false, 0, "expected a whole number, got 2.5"},
                {"\"3\"", false, 0, "expected a whole number, got \"3\""},
                {"2147483648", false, 0, "out of range"},
                {"-3000000000", false, 0, "out of range"}});
    // 1e39 fits a double, so the JSON parses, but it is above the largest float, about 3.4e38, and
    // the codec has to refuse it.
    Check<float>({{"1.25", true, 1.25f},
                  {"7", true, 7.0f},
                  {"1e39", false, 0, "out of range"},
                  {"true", false, 0, "expected a number, got true"}});
    Check<bool>({{"true", true, true}, {"0", false, false, "expected true or false, got 0"}});
    Check<std::string>({{"\"Cat\"", true, "Cat"}, {"null", false, "", "expected a string, got null"}});
}

TEST_F(FieldCodecTest, VectorsRotationsAndColours) {
    Check<Vector3>({{"[1, 2, 3]", true, {1, 2, 3}},
                    {R"({"x": 1, "y": 2, "z": 3})", true, {1, 2, 3}},
                    {"[1, 2]", false, {}, "expected [x, y, z]"},
                    {R"({"x": 1, "y": 2})", false, {}, "expected [x, y, z]"},
                    {R"([1, "2", 3])", false, {}, "expected [x, y, z]"}});
    Check<Vector2>({{"[1, 2]", true, {1, 2}}, {"[1, 2, 3]", false, {}, "expected [x, y]"}});
    // Three numbers, as a list or as x, y, z, are euler angles in degrees; a `w` makes the record
    // a raw quaternion. A turn of 90 degrees about y has the sine and cosine of the half angle 45,
    // both 0.70710678. Four zeros describe no rotation, so they are refused.
    Check<Quaternion>(
        {{"[0, 90, 0]", true, Quaternion::Euler(0, 90, 0)},
         {R"({"x": 30, "y": 0, "z": 10})", true, Quaternion::Euler(30, 0, 10)},
         {R"({"x": 0, "y": 0.70710678, "z": 0, "w": 0.70710678})", true, Quaternion::Euler(0, 90, 0)},
         {R"({"x": 0, "y": 0, "z": 0, "w": 0})", false, {}, "cannot be zero"},
         {"[0, 90]", false, {}, "expected euler angles in degrees [x, y, z]"}});
    // Hex 80 is 128, hence alpha 128 / 255. Alpha is 1 when the text or list leaves it out.
    Check<Color>({{"\"#FF000080\"", true, Color(1, 0, 0, 128 / 255.0f)},
                  {"\"#00FF00\"", true, Color(0, 1, 0, 1)},
                  {"[0.1, 0.2, 0.3]", true, Color(0.1f, 0.2f, 0.3f, 1)},
                  {"[0.1, 0.2, 0.3, 0.4]", true, Color(0.1f, 0.2f, 0.3f, 0.4f)},
                  {"\"#GG0000\"", false, {}, "expected a colour [r, g, b, a] or \"#RRGGBB\""}});

    // Written as euler angles; the quaternion may come back negated, which is the same rotation.
    EXPECT_LT(Quaternion::Angle(RoundTrip(Quaternion::Euler(10, 200, -30)), Quaternion::Euler(10, 200, -30)),
              0.01f);
    // 0.25 is 63.75 steps of 255, so a writer that rounded to eight bits would give back 64 / 255,
    // about 0.251.
    EXPECT_EQ(RoundTrip(Color(0.25f, 0.5f, 1, 0.75f)), Color(0.25f, 0.5f, 1, 0.75f));
}

TEST_F(FieldCodecTest, LayerMasksByNameFromTheLayerSettings) {
    const int wall = LayerMask::NameToLayer("Wall");
    const int cat = LayerMask::NameToLayer("Cat");
    EXPECT_EQ(wall, 11);
    EXPECT_EQ(cat, 8);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    // An unknown name gives -1, which must not be used as a shift count; GetMask skips such names.
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::GetMask({"Wall", "Cat", "Nope"}).value, (1 << wall) | (1 << cat));

    // A number is taken as the raw mask, so 5 sets layers 0 and 2. Unlike GetMask, the codec
    // refuses an unknown name.
    Check<LayerMask>({{R"(["Wall", "Cat"])", true, LayerMask((1 << wall) | (1 << cat))},
                      {"5", true, LayerMask(5)},
                      {"[]", true, LayerMask(0)},
                      {R"(["Wal"])", false, {}, "unknown layer 'Wal'"},
                      {"\"Wall\"", false, {}, "expected a list of layer names"}});
    // Names are written by ascending layer number, Cat (8) before Wall (11), whatever order built
    // the mask.
    EXPECT_EQ(testsupport::Written<LayerMask>(LayerMask::GetMask({"Wall", "Cat"}),
                                              *std::make_unique<SaveContext>()),
              json::parse(R"(["Cat", "Wall"])"));
    EXPECT_EQ(RoundTrip(LayerMask(1 << 20)).value, 1 << 20);  // an unnamed layer is written as a number
}

TEST_F(FieldCodecTest, EnumsByDeclaredMemberName) {
    EXPECT_EQ(EnumName(ProbeMode::lookAround), "lookAround");
    EXPECT_EQ(EnumName(static_cast<ProbeMode>(42)), "");
    EXPECT_EQ(EnumFromName<ProbeMode>("yoyo"), ProbeMode::yoyo);
    EXPECT_EQ(EnumFromName<ProbeMode>("Yoyo"), std::nullopt);
    // A number is accepted when a member has that value, as 2 does. Names must match in case.
    Check<ProbeMode>({{"\"yoyo\"", true, ProbeMode::yoyo},
                      {"2", true, ProbeMode::lookAround},
                      {"7", false, {}, "expected one of incremental, yoyo, lookAround, got 7"},
                      {"\"lookaround\"", false, {}, "got \"lookaround\""}});
    SaveContext save;
    EXPECT_EQ(testsupport::Written<ProbeMode>(ProbeMode::yoyo, save), json("yoyo"));
}

TEST_F(FieldCodecTest, ListsAndAssets) {
    Check<std::vector<int>>({{"[1, 2]", true, {1, 2}},
                             {"[]", true, {}},
                             {"[1, 2.5]", false, {}, "element 1: expected a whole number"},
                             {"1", false, {}, "expected a list, got 1"}});
    // vector<bool> hands out proxies instead of bool references, so its elements cannot be read in
    // place like those of other vectors.
    std::vector<bool> flags{true, false, true};
    EXPECT_EQ(RoundTrip(flags), flags);

    using Settings = std::shared_ptr<const ProbeSettings>;
    Settings settings;
    std::string error;
    LoadContext context;
    // Fatal, because `settings` is dereferenced below.
    ASSERT_TRUE(
        FieldCodec<Settings>::Read(settings, json::parse(R"({"asset": "ProbeSettings"})"), context, error))
        << error;
    EXPECT_EQ(settings->appName, "Cat Getaway");
    SaveContext save;
    // The asset is written as a reference by name, not as its contents.
    EXPECT_EQ(testsupport::Written<Settings>(settings, save), json::parse(R"({"asset": "ProbeSettings"})"));
    EXPECT_FALSE(
        FieldCodec<Settings>::Read(settings, json::parse(R"({"asset": "Missing"})"), context, error));
    EXPECT_NE(error.find(AssetPaths(
                  "asset 'Missing' cannot be loaded: assets/settings/Missing.json: file not found")),
              std::string::npos)
        << error;
    EXPECT_FALSE(
        FieldCodec<Settings>::Read(settings, json::parse(R"({"name": "ProbeSettings"})"), context, error));
    EXPECT_NE(error.find("expected an asset reference like {\"asset\": \"Name\"}"), std::string::npos)
        << error;

    // Outside scenes and prefabs there is nothing a reference could name.
    Ref<GameObject> ref;
    EXPECT_FALSE(FieldCodec<Ref<GameObject>>::Read(ref, json::parse(R"({"ref": "A"})"), context, error));
    EXPECT_NE(error.find("can only be used in scenes and prefabs"), std::string::npos) << error;
}

}  // namespace
}  // namespace assetstest
