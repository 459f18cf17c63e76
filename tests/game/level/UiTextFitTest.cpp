// Every label the game ships fits its rectangle with the real font: no word cut in two, no line
// dropped off the bottom. A label written for a narrower font would otherwise show "SETTING" for
// "SETTINGS" on a player's screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/RuntimeFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

class UiTextFitTest : public testsupport::RuntimeFixture {};

int VisibleCharacters(const Text& text) {
    int count = 0;
    for (const TextRun& run : ParseRichText(text.text, text.color, text.supportRichText))
        for (char32_t c : run.text)
            count += c != U' ' && c != U'\n';
    return count;
}

TEST_F(UiTextFitTest, EveryShippedLabelFitsItsRectangle) {
    std::vector<std::string> prefabs;
    for (const auto& entry : fs::directory_iterator(runtime().assetsDir() / "prefabs"))
        if (entry.path().extension() == ".json") prefabs.push_back(entry.path().stem().string());
    ASSERT_FALSE(prefabs.empty());
    int checked = 0;
    for (const std::string& name : prefabs) {
        const Prefab prefab = Resources::LoadPrefab(name);
        if (!prefab) continue;
        GameObject* root = Instantiate(prefab);
        if (!root) continue;
        Canvas::ForceUpdateCanvases();
        for (Text* text : root->GetComponentsInChildren<Text>(true)) {
            auto* rt = dynamic_cast<RectTransform*>(text->transform());
            // A label stretched over a parent this prefab does not hold (the billboard's ad) has no
            // size of its own to check.
            if (!rt || text->text.empty() || rt->rect().width <= 0 || rt->rect().height <= 0) continue;
            const TextLayoutResult layout = LayoutText(*text, rt->rect(), 1.0f, runtime().Get<FontLibrary>());
            ++checked;
            EXPECT_EQ(static_cast<int>(layout.glyphs.size()), VisibleCharacters(*text))
                << name << ": \"" << text->text << "\" on " << text->gameObject()->name()
                << " loses characters in its " << rt->rect().width << " x " << rt->rect().height
                << " rectangle at size " << layout.fontSize;
        }
        Object::DestroyImmediate(root);
    }
    EXPECT_GT(checked, 10);
}

}  // namespace
