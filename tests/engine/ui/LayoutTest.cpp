// Layout groups and the content size fitter.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace engine;

namespace {

// Checks where layout groups place the children of a fixed panel and what size they give them. A
// test sets up a group, adds children, and runs the layout through LayoutRebuilder, the group's
// own SetLayout or a plain frame step, then reads sizes and world corners. World y grows upwards
// and the panel's top is at 600, so each further row has a smaller y.
class LayoutTest : public uitest::UiFixture {
protected:
    // A 400 x 600 panel with its top-left corner at (0, 600) in world space.
    RectTransform* MakePanel() {
        RectTransform* panel = Rect(GameObject::CreateUI("Panel"));
        // With the pivot in the top-left corner, the local position below places that corner, and
        // a change of height moves only the bottom edge.
        panel->SetPivot({0, 1});
        panel->SetSizeDelta({400, 600});
        panel->SetLocalPosition({0, 600, 0});
        return panel;
    }
    static RectTransform* AddChild(RectTransform* parent, Vector2 size) {
        RectTransform* child = Rect(GameObject::CreateUI("Item", parent));
        child->SetSizeDelta(size);
        return child;
    }
    // Index 1 of the world corners is the top-left one.
    static Vector2 TopLeft(const RectTransform* r) { return Vector2(r->GetWorldCorners()[1]); }
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenFromTheTop) {
    RectTransform* panel = MakePanel();
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: children start 10 in and 20 down, and 400 - 10 - 10 =
    // 380 is left for their width.
    group->padding = {10, 10, 20, 0};
    group->spacing = 5;
    group->childControlWidth = false;
    group->childControlHeight = false;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    RectTransform* a = AddChild(panel, {100, 50});
    RectTransform* b = AddChild(panel, {200, 80});
    RectTransform* hidden = AddChild(panel, {100, 100});
    hidden->gameObject()->SetActive(false);
    RectTransform* c = AddChild(panel, {100, 30});
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);

    // From the top: 600 - 20 = 580, then 580 - 50 - 5 = 525, then 525 - 80 - 5 = 440. The hidden
    // child adds neither its height nor a spacing.
    EXPECT_EQ(TopLeft(a), Vector2(10, 580));
    EXPECT_EQ(TopLeft(b), Vector2(10, 525));
    EXPECT_EQ(TopLeft(c), Vector2(10, 440)) << "inactive children take no room";

    group->childAlignment = TextAnchor::UpperCenter;
    group->SetLayout();
    EXPECT_EQ(TopLeft(b), Vector2(10 + (380 - 200) / 2.0f, 525));
}

TEST_F(LayoutTest, ControlledSizesShareTheSpareRoom) {
    RectTransform* panel = MakePanel();
    panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    RectTransform* a = AddChild(panel, {100, 50});
    RectTransform* b = AddChild(panel, {100, 50});
    b->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 200;
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // Preferred 0 (nothing asked) and 200, then the 200 spare split evenly; heights fill the panel.
    EXPECT_EQ(a->size(), Vector2(100, 600));
    EXPECT_EQ(b->size(), Vector2(300, 600));
    EXPECT_EQ(TopLeft(b), Vector2(100, 600));
    // The children now have widths of 100 and 300. A group that took those as preferred sizes
    // would share the room differently this time.
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    EXPECT_EQ(a->size(), Vector2(100, 600)) << "a second pass changes nothing";
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithTheList) {
    RectTransform* panel = MakePanel();
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    panel->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i)
        AddChild(panel, {100, 100});
    // No rebuild is asked for: adding a child must be enough for the next step to lay the panel
    // out again and refit its height, here 540 and then 650.
    Step();
    EXPECT_FLOAT_EQ(panel->size().y, 5 * 100 + 4 * 10);
    AddChild(panel, {100, 100});
    Step();
    EXPECT_FLOAT_EQ(panel->size().y, 6 * 100 + 5 * 10);
}

TEST_F(LayoutTest, GridFillsRowsOfWhatFits) {
    RectTransform* panel = MakePanel();
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {120, 100};
    grid->spacing = {10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(AddChild(panel, {1, 1}));
    // The children's own size of 1 x 1 is replaced by the cell size. Three columns need 380, a
    // fourth would need 510. The third cell starts at 2 * 130 = 260, and the second row at 600 -
    // 110 = 490.
    grid->SetLayout();
    // 400 wide: three columns of 120 with 10 between.
    EXPECT_EQ(TopLeft(cells[0]), Vector2(0, 600));
    EXPECT_EQ(TopLeft(cells[2]), Vector2(260, 600));
    EXPECT_EQ(TopLeft(cells[3]), Vector2(0, 490));
    EXPECT_EQ(cells[4]->size(), Vector2(120, 100));

    // Two columns take 250. The first cell goes to the right-hand one, at x 130, since the block
    // itself stays at the panel's left edge. The fifth cell opens the third row, at 600 - 2 * 110
    // = 380.
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->startCorner = GridCorner::UpperRight;
    grid->SetLayout();
    EXPECT_EQ(TopLeft(cells[0]), Vector2(130, 600));
    EXPECT_EQ(TopLeft(cells[1]), Vector2(0, 600));
    EXPECT_EQ(TopLeft(cells[4]), Vector2(130, 380));
}

}  // namespace
