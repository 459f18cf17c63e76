// Laying text out without the GPU: wrapping and truncation inside the rectangle, alignment, best
// fit, and the colour tags of rich text (the toolkit's debug lines use them).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"
#include "support/RuntimeFixture.h"

namespace {

using namespace engine;

// Text components are laid out on the CPU and judged by line count, chosen font size and glyph
// positions. MakeText builds the component, Layout runs it through LayoutText with the runtime's
// font library, and Bounds reduces the glyphs to one box that is compared with the rectangle. Y
// grows upwards, so a rectangle's top is its yMax. The rich text test calls ParseRichText directly
// and needs no component.
class TextLayoutTest : public testsupport::RuntimeFixture {
protected:
    TextLayoutResult Layout(const Text& text, const Rect& rect) {
        return LayoutText(text, rect, 1.0f, runtime().Get<FontLibrary>());
    }
    static Rect Bounds(const TextLayoutResult& r) {
        // The box starts inside out, so the first glyph's quad replaces all four limits. With no
        // glyphs the limits stay inverted and describe no real area.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const LaidOutGlyph& g : r.glyphs) {
            x0 = std::min(x0, g.quad.xMin()), y0 = std::min(y0, g.quad.yMin());
            x1 = std::max(x1, g.quad.xMax()), y1 = std::max(y1, g.quad.yMax());
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
    // Each call creates a new object, so settings made for one case do not reach the next. The
    // reference is to a component held by that object and is valid only while it lives.
    Text& MakeText(const std::string& s, int size = 20) {
        GameObject* go = GameObject::CreateUI("Label");
        Text* t = go->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        return *t;
    }
};

TEST_F(TextLayoutTest, LinesWrapAtSpacesAndStopAtTheRectangle) {
    struct Case {
        const char* name;
        HorizontalWrapMode wrap;
        VerticalWrapMode vertical;
        float width, height;
        int lines;
    };
    // At size 20 a width of 60 holds one of the three words but not two, hence three lines. A
    // height of 50 has room for two of them, so Truncate drops the third.
    const Case cases[] = {
        {"wide enough for one line", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 1000, 100, 1},
        {"narrow: a word a line", HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow, 60, 100, 3},
        {"narrow and short: what fits", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 60, 50, 2},
        {"no wrapping", HorizontalWrapMode::Overflow, VerticalWrapMode::Truncate, 60, 100, 1},
    };
    for (const Case& c : cases) {
        Text& text = MakeText("cat dog owl");
        text.horizontalOverflow = c.wrap;
        text.verticalOverflow = c.vertical;
        const TextLayoutResult r = Layout(text, Rect(0, 0, c.width, c.height));
        EXPECT_EQ(r.lineCount, c.lines) << c.name;
        // Only wrapped text has to stay within the width; an unwrapped line may run past it.
        if (c.wrap == HorizontalWrapMode::Wrap) EXPECT_LE(Bounds(r).xMax(), c.width + 0.5f) << c.name;
    }
    // Explicit line breaks count too, and spaces are not drawn.
    const TextLayoutResult two = Layout(MakeText("cat\ndog"), Rect(0, 0, 1000, 100));
    EXPECT_EQ(two.lineCount, 2);
    // Seven characters give six glyphs: the line break adds a line but no quad.
    EXPECT_EQ(two.glyphs.size(), 6u);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    // The rectangle lies away from the origin, so a layout that ignored its position would fail.
    const Rect rect(100, 200, 400, 300);
    struct Case {
        TextAnchor anchor;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 top, 1 middle, 2 bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2}, {TextAnchor::UpperRight, 2, 0},
                          {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::MiddleLeft, 0, 1}};
    for (const Case& c : cases) {
        Text& text = MakeText("Level 12", 40);
        text.alignment = c.anchor;
        const Rect b = Bounds(Layout(text, rect));
        SCOPED_TRACE(static_cast<int>(c.anchor));
        // Checked before the margins, which mean nothing if no glyphs were laid out.
        ASSERT_GT(b.width, 50);
        EXPECT_GE(b.xMin(), rect.xMin() - 1);
        EXPECT_LE(b.xMax(), rect.xMax() + 1);
        const float left = b.xMin() - rect.xMin(), right = rect.xMax() - b.xMax();
        if (c.column == 0) EXPECT_LT(left, 8);
        // Centring is judged by comparing the two margins with each other, so the text's exact
        // width in the font does not matter.
        if (c.column == 1) EXPECT_NEAR(left, right, 4);
        if (c.column == 2) EXPECT_LT(right, 8);
        const float top = rect.yMax() - b.yMax(), bottom = b.yMin() - rect.yMin();
        // The vertical limits are looser than the horizontal ones because the bounds come from
        // glyph quads: room a line keeps above or below its letters counts as margin.
        if (c.row == 0) EXPECT_LT(top, 20);
        if (c.row == 1) EXPECT_NEAR(top, bottom, 12);
        if (c.row == 2) EXPECT_LT(bottom, 20);
    }
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    Text& text = MakeText("HOW OLD ARE YOU?", 76);
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 10;
    text.resizeTextMaxSize = 76;
    const Rect narrow(0, 0, 500, 60);  // too low for two lines of a readable size
    const TextLayoutResult fitted = Layout(text, narrow);
    EXPECT_LT(fitted.fontSize, 76);
    // The lower limit shows that the search did not simply drop to the minimum of 10.
    EXPECT_GE(fitted.fontSize, 30);
    EXPECT_EQ(fitted.lineCount, 1);
    EXPECT_LE(Bounds(fitted).xMax(), narrow.xMax() + 0.5f);
    // One size larger would not have fitted on the line.
    text.resizeTextForBestFit = false;
    // Best fit is off so that this size is used as given, and wrapping is off so that the line is
    // measured in one piece. The right edge must then lie beyond 498.
    text.fontSize = fitted.fontSize + 2;
    text.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_GT(Bounds(Layout(text, narrow)).xMax(), narrow.xMax() - 2);

    text.resizeTextForBestFit = true;
    text.horizontalOverflow = HorizontalWrapMode::Wrap;
    // fontSize still holds the fitted size plus 2 here, so the 76 comes from resizeTextMaxSize.
    EXPECT_EQ(Layout(text, Rect(0, 0, 2000, 200)).fontSize, 76) << "the largest when everything fits";
}

TEST_F(TextLayoutTest, RichTextColoursItsRunsAndKeepsWhatIsNotATag) {
    // The base is half transparent to show that a colour tag replaces red, green and blue but
    // keeps the base alpha: yellow becomes (1, 1, 0, 0.5).
    const Color base(0.5f, 0.5f, 0.5f, 0.5f);
    struct Case {
        const char* text;
        std::vector<std::pair<std::u32string, Color>> runs;
    };
    // A closing colour tag returns to the base colour, and an unclosed one lasts to the end. Bold
    // and size tags vanish without splitting the run, so "bold" and "big" join into one.
    const Case cases[] = {
        {"[<color=yellow>Ads</color>] <color=white>ready</color>",
         {{U"[", base}, {U"Ads", Color(1, 1, 0, 0.5f)}, {U"] ", base}, {U"ready", Color(1, 1, 1, 0.5f)}}},
        {"<b>bold</b> <size=20>big</size>", {{U"bold big", base}}},
        {"a < b > c", {{U"a < b > c", base}}},
        {"<color=#FF0000>red", {{U"red", Color(1, 0, 0, 0.5f)}}},
    };
    for (const Case& c : cases) {
        const std::vector<TextRun> runs = ParseRichText(c.text, base, true);
        // The counts must match before the loop, which indexes both lists by the parsed one's
        // size.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text << " run " << i;
            EXPECT_NEAR(runs[i].color.r, c.runs[i].second.r, 0.01f) << c.text << " run " << i;
            EXPECT_NEAR(runs[i].color.g, c.runs[i].second.g, 0.01f) << c.text << " run " << i;
            EXPECT_NEAR(runs[i].color.a, c.runs[i].second.a, 0.01f) << c.text << " run " << i;
        }
    }
    // Without rich text the tags are text.
    EXPECT_EQ(ParseRichText("<b>x</b>", base, false).front().text, U"<b>x</b>");
}

}  // namespace
