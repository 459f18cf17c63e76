// Every parser of outside input, fed the values that used to crash or hang the game: a number too
// large for a double, arrays nested 100,000 deep, a text value 10 MB long. Each one is refused with
// a message that says what is wrong (and, for files, which file), and nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/app/InputScript.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/LayerMask.h"
#include "game/startup/LevelSequence.h"
#include "support/RuntimeFixture.h"
#include "toolkit/ads/AdRecords.h"
#include "toolkit/common/CommonSettings.h"
#include "toolkit/firebase/OrbRemoteConfig.h"
#include "toolkit/firebase/UserActiveData.h"

namespace {

namespace fs = std::filesystem;

// A bad value, written where a site expects one value.
struct BadValue {
    const char* name;
    std::function<std::string()> text;
    std::vector<std::string> says;  // what the message must say (one of these)
};

std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

const BadValue kBadValues[] = {
    {"HugeNumber", [] { return std::string("1e400"); }, {"1e400"}},
    // Where a site takes only small texts, the size bound comes first.
    {"NestedDeep", [] { return Nested(100000); }, {"nested too deep", "too long"}},
    {"TenMegabyteText", [] { return "\"" + std::string(10u << 20, 'a') + "\""; }, {"too long"}},
};

// A parser of outside input: `run` feeds it a text and returns the message it gave (empty when it
// accepted the text). `file` is where a file-based site reads from, relative to the assets folder.
struct Site {
    const char* name;
    const char* shape;  // the text, with VALUE where the bad value goes
    const char* file;   // relative to the assets folder; null for texts that are not files
    std::function<std::string(const std::string& text)> run;
    // For a site that reads a plain text rather than JSON: what its message says of any bad text.
    const char* notJson = nullptr;
};

// Writes `text` to the run's assets folder at `relative`.
void WriteAsset(const std::string& relative, const std::string& text) {
    const fs::path file = engine::Runtime::Current().assetsDir() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string LastError() {
    const auto& lines = engine::Runtime::Current().log().Captured();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->type == engine::LogType::Error) return it->text;
    return "";
}

const Site kSites[] = {
    {"Scene",
     R"({"objects": [{"name": "Lamp", "components": [{"type": "Camera", "fields": {"fieldOfView": VALUE}}]}]})",
     "scenes/Bad.json",
     [](const std::string& text) {
         WriteAsset("scenes/Bad.json", text);
         return engine::SceneManager::LoadScene("Bad") ? std::string() : LastError();
     }},
    {"Prefab", R"({"name": "Lamp", "components": [{"type": "Camera", "fields": {"fieldOfView": VALUE}}]})",
     "prefabs/Bad.json",
     [](const std::string& text) {
         WriteAsset("prefabs/Bad.json", text);
         std::string error;
         return engine::Resources::TryLoadPrefab("Bad", error) ? std::string() : error;
     }},
    {"SettingsAsset", R"({"type": "CommonSettings", "fields": {"IntervalCheckConnection": VALUE}})",
     "settings/CommonSettingsData.json",
     [](const std::string& text) {
         WriteAsset("settings/CommonSettingsData.json", text);
         std::string error;
         return engine::Resources::TryLoad<OrbToolKit::CommonSettings>("CommonSettingsData", error)
                    ? std::string()
                    : error;
     }},
    {"AnimatorController",
     R"({"parameters": [], "defaultState": "Idle", "states": [{"name": "Idle", "length": VALUE, "loop": true}]})",
     "animators/Bad.json",
     [](const std::string& text) {
         WriteAsset("animators/Bad.json", text);
         std::string error;
         return engine::Resources::TryLoad<engine::AnimatorController>("Bad", error) ? std::string() : error;
     }},
    {"Layers", R"({"layers": {"8": VALUE}})", "settings/Layers.json",
     [](const std::string& text) {
         WriteAsset("settings/Layers.json", text);
         // The layer table reads its file when a Runtime first asks for it.
         engine::Runtime::Current().Get<engine::LayerTable>();
         return LastError();
     }},
    {"InputScript", R"([{"t": 0.5, "tap": [1, 2]}, {"t": VALUE, "tap": [1, 2]}])", "input.json",
     [](const std::string& text) {
         WriteAsset("input.json", text);
         std::string error;
         return engine::InputScript::Load(engine::Runtime::Current().assetsDir() / "input.json", error)
                    ? std::string()
                    : error;
     }},
    {"LevelConfig", R"(["Level1", VALUE])", nullptr,
     [](const std::string& text) {
         std::string error;
         return game::LevelSequence::ParseLevelList(text, error) ? std::string() : error;
     }},
    {"RemoteAdOrder", R"({"OrderBanner": ["Admob"], "OrderInterstitial": [VALUE]})", nullptr,
     [](const std::string& text) {
         std::string error;
         return OrbToolKit::AdOrder::FromJson(text, error) ? std::string() : error;
     }},
    {"UserActivityRecord",
     R"({"UserActiveSession": VALUE, "UserActiveDay": 0, "LastActiveDateTime": "2026-03-02T00:00:00+01:00"})",
     nullptr,
     [](const std::string& text) {
         std::string error;
         return OrbToolKit::UserActiveData::FromJson(text, error) ? std::string() : error;
     }},
    {"RemoteValue", "VALUE", nullptr,
     [](const std::string& text) {
         auto* store = engine::GameObject::Create("Remote")->AddComponent<OrbToolKit::OrbRemoteConfig>();
         store->customRemoteConfigs = std::vector<OrbToolKit::CustomRemoteConfig>{{"ratio", text}};
         store->GetFloatCustomConfig("ratio");
         return LastError();
     },
     "is not a number"},
};

void PrintTo(const BadValue& bad, std::ostream* out) {
    *out << bad.name;
}
void PrintTo(const Site& site, std::ostream* out) {
    *out << site.name;
}

class HostileInputTest : public testsupport::RuntimeFixture,
                         public ::testing::WithParamInterface<std::tuple<Site, BadValue>> {
protected:
    static engine::RuntimeOptions Options() {
        engine::RuntimeOptions options;
        std::string pattern = (fs::temp_directory_path() / "catgetaway-hostile-XXXXXX").string();
        options.assetsDir = fs::path(mkdtemp(pattern.data())) / "assets";
        fs::copy(fs::path(CATGETAWAY_SOURCE_DIR) / "assets", options.assetsDir, fs::copy_options::recursive);
        return options;
    }
    HostileInputTest() : RuntimeFixture(Options()) {}
    ~HostileInputTest() override { fs::remove_all(runtime().assetsDir().parent_path()); }
};

TEST_P(HostileInputTest, IsRefusedWithAShortMessageThatSaysWhat) {
    const auto& [site, bad] = GetParam();
    std::string text = site.shape;
    text.replace(text.find("VALUE"), 5, bad.text());

    const std::string message = site.run(text);

    ASSERT_FALSE(message.empty()) << "accepted without a word";
    bool says = false;
    for (const std::string& fragment : bad.says)
        says = says || message.find(fragment) != std::string::npos;
    if (site.notJson) says = says || message.find(site.notJson) != std::string::npos;
    EXPECT_TRUE(says) << message;
    if (site.file)
        EXPECT_NE(message.find((runtime().assetsDir() / site.file).string()), std::string::npos) << message;
    EXPECT_LT(message.size(), 1000u) << "the message quotes too much: " << message.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(Sites, HostileInputTest,
                         ::testing::Combine(::testing::ValuesIn(kSites), ::testing::ValuesIn(kBadValues)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
