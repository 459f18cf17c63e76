// Materials: a renderer's own copy versus the shared asset, properties by name, and material
// assets with their errors.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/TempAssetsFixture.h"

using namespace engine;

namespace {

class MaterialTest : public testsupport::TempAssetsFixture {};

TEST_F(MaterialTest, ARenderersOwnMaterialLeavesTheSharedOneAlone) {
    Write("materials/Belt.json", R"({"color": [0, 1, 0], "mainTexture": "BeltStripes"})");
    // Loaded assets are handed out as const, so a change for one renderer has to go through its
    // material().
    std::shared_ptr<const Material> belt = Resources::Load<Material>("Belt");
    ASSERT_TRUE(belt);
    MeshRenderer* first = GameObject::Create("Belt1")->AddComponent<MeshRenderer>();
    MeshRenderer* second = GameObject::Create("Belt2")->AddComponent<MeshRenderer>();
    first->sharedMaterial = belt;
    second->sharedMaterial = belt;

    // The first call copies the shared material, stores the copy in sharedMaterial and returns it;
    // later calls return that same copy. Merely calling material() therefore detaches the renderer
    // from the asset, and later changes must be made on the copy.
    std::shared_ptr<Material> own = first->material();
    EXPECT_EQ(own->name, "Belt (Instance)");
    EXPECT_EQ(own->mainTexture(), "BeltStripes") << "the copy starts as the shared one";
    EXPECT_EQ(first->sharedMaterial, own) << "the renderer now draws with its copy";
    EXPECT_EQ(first->material(), own) << "one copy per renderer";

    own->SetTextureOffset("_MainTex", {0, -0.25f});
    own->SetColor(Color::red);
    EXPECT_EQ(belt->mainTextureOffset(), Vector2::zero);
    EXPECT_EQ(belt->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(second->sharedMaterial, belt);
    EXPECT_EQ(Resources::Load<Material>("Belt"), belt) << "the asset is unchanged and still cached";

    first->sharedMaterial = belt;  // assigning the shared one again drops the copy
    // The next call makes a new copy. own still keeps the old one alive, so the new copy cannot
    // reuse its address and the comparison is meaningful.
    EXPECT_NE(first->material(), own);

    // A renderer that was given no material still returns one, plain white, rather than null.
    MeshRenderer* bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->material()->color(), Color::white);
}

TEST_F(MaterialTest, PropertiesByNameWithTheirDefaults) {
    Material m("M");
    // Reading a property that was not set gives a default and does not create it:
    // HasProperty("_MainTex") is still false after the two reads here. _Color exists from the
    // start.
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2::one);
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2::zero);
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::clear);
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_MainTex"));

    m.SetTextureScale("_MainTex", {1, 2.5f});
    m.SetTextureOffset("_DetailTex", {0.5f, 0});
    m.SetFloat("_Glossiness", 0.75f);
    // mainTextureScale is another way to read the scale of _MainTex, so a value set by name shows
    // up here.
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 2.5f));
    EXPECT_EQ(m.GetTextureOffset("_DetailTex"), Vector2(0.5f, 0));
    EXPECT_EQ(m.GetTextureScale("_DetailTex"), Vector2::one) << "each property keeps its own scale";
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.75f);
    EXPECT_EQ(m.mainTexture(), "") << "a scale alone names no texture";
}

TEST_F(MaterialTest, MaterialAssetsReadEveryFieldAndNameWhatIsWrong) {
    Write("materials/Full.json", R"({
        "shader": "Unlit", "color": "#FF000080", "mainTexture": "T", "mainTextureScale": [2, 3],
        "mainTextureOffset": [0.1, 0.2], "colors": {"_EmissionColor": [0, 0, 1]}, "floats": {"_Cutoff": 0.3},
        "textures": {"_BumpMap": {"texture": "N", "scale": [4, 4]}}})");
    std::string error;
    auto full = Resources::TryLoad<Material>("Full", error);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->shader, "Unlit");
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(full->color().a, 0.502f, 0.001f);
    EXPECT_EQ(full->mainTextureScale(), Vector2(2, 3));
    EXPECT_EQ(full->mainTextureOffset(), Vector2(0.1f, 0.2f));
    // Three numbers are enough for a colour; alpha then becomes 1.
    EXPECT_EQ(full->GetColor("_EmissionColor"), Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(full->GetFloat("_Cutoff"), 0.3f);
    EXPECT_EQ(full->GetTexture("_BumpMap"), "N");
    EXPECT_EQ(full->GetTextureScale("_BumpMap"), Vector2(4, 4));

    // Each pair is a file's content and the part of the error that follows its path. The rows
    // cover an unknown field, wrong value types at the top level and inside nested objects, and a
    // root that is not an object.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"({"colour": [1, 1, 1]})", "\"colour\": unknown field"},
        {R"({"color": "greenish"})",
         "\"color\": expected a colour [r, g, b, a] or \"#RRGGBB\", got \"greenish\""},
        {R"({"mainTextureScale": [1]})",
         "\"mainTextureScale\": expected [x, y] or {\"x\": .., \"y\": ..}, got [1]"},
        {R"({"floats": {"_Cutoff": "high"}})", "\"floats\": \"_Cutoff\": expected a number, not \"high\""},
        {R"({"textures": {"_BumpMap": {"tex": "N"}}})", "\"textures\": \"_BumpMap\": unknown field \"tex\""},
        {R"([1, 2])", "a material is a JSON object"},
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        // Each row gets its own asset name, so no result of an earlier row can be returned for it.
        const std::string name = "Bad" + std::to_string(i);
        Write("materials/" + name + ".json", bad[i].first);
        EXPECT_FALSE(Resources::TryLoad<Material>(name, error)) << bad[i].first;
        // The whole message is compared, not a part of it. As error is shared by all rows, this
        // also shows that a failed load replaces the old text instead of adding to it.
        EXPECT_EQ(error, AssetPaths("assets/materials/") + name + ".json: " + bad[i].second);
    }
}

}  // namespace
