// UI objects from scene data: the joystick prefab, rectTransform blocks and bound button calls.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Registration.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/DynamicJoystick.h"

using namespace engine;

namespace {

// Receives the button's bound call.
class ClickCounter : public Component {
public:
    int clicks = 0;
    void Count() { ++clicks; }
};

// Registration lets scene data refer to the component and its method by name, as the Panel prefab
// below does with "ClickCounter" and "Count".
ENGINE_REGISTER_COMPONENT(ClickCounter) {
    r.Method("Count", &ClickCounter::Count);
}

// Runs on a copy of the assets folder that tests may add prefabs to.
class UiAssetsTest : public uitest::UiFixture {
protected:
    // The runtime options go to the base constructor, so the copied folder exists before the base
    // fixture is built. That is also why the helper is static: there is no finished object to call
    // it on yet.
    UiAssetsTest() : UiFixture(CopyOfTheAssets()) {}
    ~UiAssetsTest() override {
        // The overload with an error code does not throw on a file system error, which matters in
        // a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(runtime().assetsDir(), ignored);
    }

    static RuntimeOptions CopyOfTheAssets() {
        // The counter separates fixtures within one process, and the process id in the folder name
        // separates test processes running at the same time.
        static int counter = 0;
        RuntimeOptions options;
        options.assetsDir = std::filesystem::temp_directory_path() /
                            ("ui-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids are reused, so a folder left behind by an earlier run could have the same
        // name. It is removed first so that no stale prefabs are picked up.
        std::filesystem::remove_all(options.assetsDir);
        std::filesystem::create_directories(options.assetsDir);
        const std::filesystem::path source = std::filesystem::path(CATGETAWAY_SOURCE_DIR) / "assets";
        for (const char* folder : {"settings", "prefabs"})
            std::filesystem::copy(source / folder, options.assetsDir / folder,
                                  std::filesystem::copy_options::recursive);
        return options;
    }
    void WritePrefab(const std::string& name, const std::string& json) {
        // The stream is a temporary that is flushed and closed at the end of the statement, so the
        // file is complete when the caller goes on to load it.
        std::ofstream(runtime().assetsDir() / "prefabs" / (name + ".json")) << json;
    }
};

TEST_F(UiAssetsTest, JoystickPrefabWorksUnderACanvas) {
    GameObject* canvas = MakeCanvas("Canvas");
    Prefab prefab = Resources::LoadPrefab("Dynamic Joystick");
    ASSERT_TRUE(prefab);
    GameObject* made = Instantiate(prefab, canvas->transform());
    ASSERT_NE(made, nullptr);
    auto* stick = made->GetComponent<DynamicJoystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(Rect(made)->size(), Vector2(1080, 1920)) << "the area covers the screen";
    Step();
    // The ring stays hidden until the area is touched.
    EXPECT_FALSE(stick->background->gameObject()->activeSelf());

    Drag({500, 700}, {500, 764});  // 64 px up: half the ring's 128 px radius
    EXPECT_TRUE(stick->background->gameObject()->activeSelf());
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4f);
    // The canvas has a scale of 1 here, so 64 pixels of drag move the handle by 64 units, and 64 /
    // 128 gives the 0.5 above.
    EXPECT_EQ(stick->handle->anchoredPosition(), Vector2(0, 64));
    Release({500, 764});
    EXPECT_EQ(stick->Direction(), Vector2::zero);
}

TEST_F(UiAssetsTest, ButtonCallsBoundInTheDataRunBeforeCodeListeners) {
    // The target "/" leads to the root of the prefab, the Panel object, which carries the
    // ClickCounter. The Ok button is its child.
    WritePrefab("Panel", R"({
      "name": "Panel",
      "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "ClickCounter"}],
      "children": [{
        "name": "Ok",
        "rectTransform": {"anchoredPosition": [0, -100], "sizeDelta": [300, 120]},
        "components": [
          {"type": "Image", "fields": {"color": "#FF8800"}},
          {"type": "Button", "fields": {"onClick": [{"target": "/", "component": "ClickCounter", "method": "Count"}]}}
        ]
      }]
    })");
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = Instantiate(Resources::LoadPrefab("Panel"), canvas->transform());
    ASSERT_NE(panel, nullptr);
    auto* counter = panel->GetComponent<ClickCounter>();
    auto* button = panel->transform()->Find("Ok")->gameObject()->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // Starts at -1 to tell three outcomes apart: -1 if the code listener never ran, 0 if it ran
    // before the bound call, and 1 if it ran after it.
    int seenByCode = -1;
    button->onClick.AddListener([&] { seenByCode = counter->clicks; });
    // Removes the listener added just above but not the call bound in the data. One code listener
    // is then added again to observe the order.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { seenByCode = counter->clicks; });
    Step();

    // The panel fills the canvas, so the button's anchored position of (0, -100) puts its centre
    // at (540, 960 - 100).
    Tap({540, 860});
    EXPECT_EQ(counter->clicks, 1) << "RemoveAllListeners leaves the bound call";
    EXPECT_EQ(seenByCode, 1);
}

TEST_F(UiAssetsTest, MalformedRectTransformIsReportedWithWhere) {
    WritePrefab("Broken", R"({
      "name": "Broken",
      "rectTransform": {"anchorMin": [0, 0], "anchors": [1, 1]}
    })");
    EXPECT_FALSE(Resources::LoadPrefab("Broken"));
    EXPECT_TRUE(log().Contains("Broken"));
    // A misspelt key makes the whole prefab fail to load, and the log names both the prefab and
    // the key.
    EXPECT_TRUE(log().Contains("unknown key \"anchors\""));

    // Here the key is known but its value has the wrong type: text where a pair of numbers
    // belongs.
    WritePrefab("BadValue", R"({"name": "BadValue", "rectTransform": {"pivot": "middle"}})");
    EXPECT_FALSE(Resources::LoadPrefab("BadValue"));
    EXPECT_TRUE(log().Contains("pivot"));
}

TEST_F(UiAssetsTest, RectTransformSurvivesCopyingALiveObject) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* original = MakeRect(canvas, "Original", {120, -40}, {300, 80});
    // The pivot, like the fill amount below, is set away from the value a new object has, so a
    // copy that lost it would be noticed.
    Rect(original)->SetPivot({0, 1});
    original->AddComponent<Image>()->SetFillAmount(0.25f);
    GameObject* copy = Instantiate(original, canvas->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Rect(copy)->anchoredPosition(), Vector2(120, -40));
    EXPECT_EQ(Rect(copy)->sizeDelta(), Vector2(300, 80));
    EXPECT_EQ(Rect(copy)->pivot(), Vector2(0, 1));
    EXPECT_FLOAT_EQ(copy->GetComponent<Image>()->fillAmount(), 0.25f);
}

TEST_F(UiAssetsTest, StretchedChildWithoutPositionFillsAParentWithAnOffCentrePivot) {
    WritePrefab("Corner", R"({
      "name": "Corner",
      "rectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                        "anchoredPosition": [20, -20], "sizeDelta": [420, 110]},
      "children": [{
        "name": "Jump",
        "rectTransform": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5],
                          "anchoredPosition": [-15, 0], "sizeDelta": [150, 80]},
        "children": [{"name": "Text", "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]
      }]
    })");
    // Corner spans x from 20 to 440 and y from 1790 to 1900 on the 1080 x 1920 canvas. Jump hangs
    // 15 in from its right edge, covering x from 275 to 425 and y from 1805 to 1885.
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* corner = Instantiate(Resources::LoadPrefab("Corner"), canvas->transform());
    ASSERT_NE(corner, nullptr);
    Transform* jump = corner->transform()->Find("Jump");
    Transform* text = jump->Find("Text");
    const auto j = Rect(jump->gameObject())->GetWorldCorners();
    const auto t = Rect(text->gameObject())->GetWorldCorners();
    // Text has no position in the data and must cover Jump exactly. Jump's pivot is on its right
    // edge, 75 units from its centre, so a child placed with its centre on that pivot would stick
    // out by 75 to the right.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(t[i].x, j[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(t[i].y, j[i].y, 1e-3f) << "corner " << i;
    }
}

}  // namespace
