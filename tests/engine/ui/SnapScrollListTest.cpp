// The snapping scroll list behind the year picker.

#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/SnapListCell.h"
#include "engine/ui/SnapListData.h"
#include "engine/ui/SnapScrollList.h"

using namespace engine;

namespace {

// Drives a snapping list of 20 text entries through six reusable cells, by code, by drag and by
// step buttons. The cell class records the text it last drew and how often it drew, so tests can
// see what is on show without rendering. SetUp wires view, content, cells and data in that order,
// then records each selection change together with whether the list was scrolling by itself at
// that moment. Most tests move the list, let it settle and check that it rests on a whole entry.
// Positions are counted in entries, with one entry being 100 pixels high.
class LabelCell : public SnapListCell {
public:
    std::string shown;
    int draws = 0;
    void DrawEntry(const SnapListDataBase& data, int index) override {
        shown = data.As<std::string>()->Get(index);
        ++draws;
    }
};

class SnapScrollListTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* view = MakeRect(canvas, "Picker", Vector2::zero, {300, 300});
        view->AddComponent<Image>();
        GameObject* content = MakeRect(view, "Content", Vector2::zero, {300, 100});
        for (int i = 0; i < 6; ++i) {
            GameObject* cell = MakeRect(content, "Cell", Vector2::zero, {300, 100});
            cells.push_back(cell->AddComponent<LabelCell>());
        }
        list = view->AddComponent<SnapScrollList>();
        list->content = Rect(content);
        list->cellSize = 100;
        // Without inertia a release goes straight to snapping, so the resting entry follows from
        // the drag distance alone. The fling test turns it back on.
        list->inertia = false;
        list->Awake();  // fields set after creation: let it take its cells again
        data = std::make_shared<SnapListData<std::string>>();
        for (int i = 0; i < 20; ++i)
            data->AddData("entry " + std::to_string(i));
        // The test keeps its own pointer to the same data object, so it can later edit the entries
        // in place and call RefreshData without setting the list again.
        list->SetDataList(data);
        list->RefreshData();
        // The listener is added after the first refresh, so the recorded selections start empty
        // and hold just what a test causes.
        list->onSelectedIndexChanged.AddListener([this](int index) {
            selections.push_back(index);
            autoDuringChange.push_back(list->isAutoScrolling());
        });
        Step();
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        // A switched off cell still holds the text it drew last, so it has to be left out.
        for (const LabelCell* c : cells)
            if (c->gameObject()->activeSelf()) out.push_back(c->shown);
        // Cells are reused while scrolling, so their order says nothing about entry order. The
        // sort is by text, which puts "entry 10" before "entry 8".
        std::sort(out.begin(), out.end());
        return out;
    }

    // Three seconds are enough here for a snap, a coast or an animated step to come to rest.
    void Settle() { RunFor(3.0); }

    // The middle of the 1080 x 1920 screen, where the picker sits.
    const Vector2 centre{540, 960};
    std::vector<LabelCell*> cells;
    SnapScrollList* list = nullptr;
    std::shared_ptr<SnapListData<std::string>> data;
    // This and autoDuringChange grow together: the same index in both describes one selection
    // change.
    std::vector<int> selections;
    std::vector<bool> autoDuringChange;
};

TEST_F(SnapScrollListTest, ScrollToIndexJumpsAndCellsDrawTheEntriesAround) {
    list->ScrollToIndex(10);
    EXPECT_EQ(list->GetNowSelectedIndex(), 10);
    EXPECT_FALSE(list->isAutoScrolling());
    // A jump reports its destination and none of the entries it passed over.
    EXPECT_EQ(selections, (std::vector<int>{10}));
    EXPECT_EQ(autoDuringChange, (std::vector<bool>{true})) << "a jump by code counts as an automatic scroll";
    // A 300 high view shows entries 9..11 and the ones half out of view around them.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"entry 10", "entry 11", "entry 12", "entry 8", "entry 9"}));
}

TEST_F(SnapScrollListTest, DragSnapsToTheNearestEntry) {
    // Dragging up 230 px moves 2.3 entries forward; on release it settles on entry 2.
    Drag(centre, centre + Vector2(0, 230));
    EXPECT_NEAR(list->scrollPosition(), 2.3f, 1e-4f);
    EXPECT_EQ(list->GetNowSelectedIndex(), 2);
    Release(centre + Vector2(0, 230));
    Settle();
    EXPECT_FLOAT_EQ(list->scrollPosition(), 2.0f);
    // The drag crosses entry 1 on its way to 2, and each change is reported as it happens.
    // Snapping from 2.3 back to 2.0 leaves the selection alone, so no third report follows.
    EXPECT_EQ(selections, (std::vector<int>{1, 2}));
    EXPECT_EQ(autoDuringChange, (std::vector<bool>{false, false}));

    // 160 px back: 0.4 entries, nearest is entry 0.
    Drag(centre, centre + Vector2(0, -160));
    Release(centre + Vector2(0, -160));
    Settle();
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);
    EXPECT_EQ(list->GetNowSelectedIndex(), 0);
}

TEST_F(SnapScrollListTest, DraggingPastTheEndsStopsAtTheFirstAndLastEntry) {
    Drag(centre, centre + Vector2(0, -400));
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);
    Release(centre + Vector2(0, -400));
    list->ScrollToIndex(18);
    // From entry 18 a 500 pixel drag asks for position 23, beyond the last index of 19.
    Drag(centre, centre + Vector2(0, 500));
    Release(centre + Vector2(0, 500));
    Settle();
    EXPECT_EQ(list->GetNowSelectedIndex(), 19);
}

TEST_F(SnapScrollListTest, CoastingAfterAFlingStillEndsOnAnEntry) {
    list->inertia = true;
    Drag(centre, centre + Vector2(0, 240), 3);
    Release(centre + Vector2(0, 240));
    Settle();
    const float position = list->scrollPosition();
    // The finger lets go at 2.4, where plain snapping would go back to 2. A whole position above
    // 2.4 means the list travelled on to at least entry 3.
    EXPECT_GT(position, 2.4f) << "it coasts on";
    EXPECT_FLOAT_EQ(position, std::round(position));
}

TEST_F(SnapScrollListTest, StepsMoveOneEntryAnimatedAndStopAtTheEnds) {
    GameObject* canvas = list->transform()->parent()->gameObject();
    auto* previous = WithImage<Button>(MakeRect(canvas, "Previous", {0, 400}, {100, 100}));
    auto* next = WithImage<Button>(MakeRect(canvas, "Next", {0, -400}, {100, 100}));
    // Switched off by hand so that the test can tell a step that was refused, which leaves the
    // button alone, from one that turns it back on.
    next->interactable = false;

    list->ScrollPrevious(previous, next);  // at the first entry
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_FALSE(next->interactable);

    list->ScrollNext(previous, next);
    EXPECT_TRUE(list->isAutoScrolling());
    Settle();
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_EQ(list->GetNowSelectedIndex(), 1);
    // The step reports one change, made while the automatic scroll was still running, unlike the
    // changes caused by a drag.
    EXPECT_EQ(autoDuringChange, (std::vector<bool>{true}));

    list->ScrollPrevious(previous, next);
    EXPECT_TRUE(next->interactable);
    Settle();
    EXPECT_EQ(list->GetNowSelectedIndex(), 0);

    list->ScrollToIndex(19);
    list->ScrollNext(previous, next);
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_EQ(list->GetNowSelectedIndex(), 19);
}

TEST_F(SnapScrollListTest, StepsRunWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    // Null is accepted for both buttons, and the step still finishes with the time scale at zero.
    list->ScrollNext(nullptr, nullptr);
    Settle();
    EXPECT_EQ(list->GetNowSelectedIndex(), 1);
}

TEST_F(SnapScrollListTest, TouchStopsAnAutomaticScroll) {
    // The second argument makes this an animated scroll instead of a jump, so the press after 0.2
    // seconds catches it on the way.
    list->ScrollToIndex(15, 1.0f);
    RunFor(0.2);
    Press(centre);
    EXPECT_FALSE(list->isAutoScrolling());
    Release(centre);
    Settle();
    // The interrupted scroll must not resume: after the release the list snaps to an entry near
    // where it was caught, short of 15.
    EXPECT_FLOAT_EQ(list->scrollPosition(), std::round(list->scrollPosition()));
    EXPECT_LT(list->GetNowSelectedIndex(), 15);
}

TEST_F(SnapScrollListTest, RefreshDataRedrawsAndKeepsThePositionInRange) {
    list->ScrollToIndex(15);
    data->ClearData();
    for (int i = 0; i < 5; ++i)
        data->AddData("year " + std::to_string(i));
    // The counts are taken after the data has changed but before the refresh, so draws from the
    // earlier jump do not count.
    std::vector<int> drawsBefore;
    for (const LabelCell* c : cells)
        drawsBefore.push_back(c->draws);
    list->RefreshData();
    // Position 15 no longer exists among five entries, so it is pulled back to the last index, 4.
    // Entries 5 and 6 would be around it too, but their cells are switched off.
    EXPECT_EQ(list->GetNowSelectedIndex(), 4);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"year 2", "year 3", "year 4"}));
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i]->gameObject()->activeSelf())
            EXPECT_EQ(cells[i]->draws - drawsBefore[i], 1) << "each shown cell draws its entry once";
}

}  // namespace
