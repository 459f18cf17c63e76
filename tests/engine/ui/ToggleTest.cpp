// Toggles: flipping by click, notifying, the checkmark, groups.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;

namespace {

// Checks toggles by tapping the screen and by setting their value from code. Each toggle gets its
// own image to receive taps, a checkmark that shows its state, and a listener that adds its name
// and new value to one shared list. Because the toggles share that list, the group test can check
// the order of notifications as well as the final states. A new toggle starts switched on.
class ToggleTest : public uitest::UiFixture {
protected:
    Toggle* MakeToggle(GameObject* parent, const std::string& name, Vector2 at) {
        GameObject* go = MakeRect(parent, name, at, {100, 100});
        auto* toggle = WithImage<Toggle>(go);
        GameObject* check = MakeRect(go, "Checkmark", Vector2::zero, {50, 50});
        toggle->graphic = check->AddComponent<Image>();
        // The checkmark lies over the middle of the toggle, so it is taken out of hit testing and
        // the tap reaches the toggle's own image.
        check->GetComponent<Image>()->raycastTarget = false;
        // The name is captured by value because the listener is called long after this method has
        // returned.
        toggle->onValueChanged.AddListener(
            [this, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
        return toggle;
    }
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, ClickFlipsAndNotifiesAndShowsTheCheckmark) {
    GameObject* canvas = MakeCanvas("Canvas");
    Toggle* t = MakeToggle(canvas, "T", Vector2::zero);
    Step();
    ASSERT_TRUE(t->isOn());
    Tap({540, 960});
    EXPECT_FALSE(t->isOn());
    // The checkmark is hidden through its renderer alpha; its object is not switched off.
    EXPECT_FLOAT_EQ(t->graphic->rendererAlpha, 0.0f);
    Tap({540, 960});
    EXPECT_TRUE(t->isOn());
    EXPECT_FLOAT_EQ(t->graphic->rendererAlpha, 1.0f);
    EXPECT_EQ(changes, (std::vector<std::string>{"T off", "T on"}));
}

TEST_F(ToggleTest, SettingTheSameValueOrWithoutNotifySendsNothing) {
    GameObject* canvas = MakeCanvas("Canvas");
    Toggle* t = MakeToggle(canvas, "T", Vector2::zero);
    // The toggle is already on, so this is no change and must stay silent. The next call does
    // change the value but suppresses the notification.
    t->SetIsOn(true);
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t->isOn());
    EXPECT_TRUE(changes.empty());
    t->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<std::string>{"T on"}));
}

TEST_F(ToggleTest, NotInteractableToggleIgnoresClicks) {
    GameObject* canvas = MakeCanvas("Canvas");
    Toggle* t = MakeToggle(canvas, "T", Vector2::zero);
    t->interactable = false;
    Step();
    Tap({540, 960});
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(changes.empty());
}

TEST_F(ToggleTest, GroupKeepsOneOnAndTheLastOneCannotBeSwitchedOff) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle(canvas, "A", {-200, 0});
    Toggle* b = MakeToggle(canvas, "B", {200, 0});
    // Switched off silently before joining, so the group starts with A as the one that is on and
    // the change list is still empty.
    b->SetIsOnWithoutNotify(false);
    a->SetGroup(group);
    b->SetGroup(group);
    Step();

    Tap({740, 960});  // B
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    // The old toggle reports off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::string>{"A off", "B on"}));

    changes.clear();
    Tap({740, 960});  // B again: it is the only one on
    EXPECT_TRUE(b->isOn());
    EXPECT_TRUE(changes.empty());

    // With this set the tap that was refused above is accepted, and the group may end up with
    // nothing on.
    group->allowSwitchOff = true;
    Tap({740, 960});
    EXPECT_FALSE(b->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
