// The player data store: every property's key and default, the boolean rule, the switches that
// take effect before they are written, and the in-memory level list.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/settings/SoundController.h"
#include "game/settings/Vibration.h"
#include "game/startup/UserData.h"
#include "support/RuntimeFixture.h"

namespace game {
namespace {

using engine::PlayerPrefs;

class UserDataTest : public testsupport::RuntimeFixture {};

// A property of the table: its key as the save file spells it and its fresh-install value.
struct Row {
    // Used only to label failures.
    std::string name;
    std::string key;
    // Pointers to const are enough even for the writing test: assigning to a property is a const
    // operation whose result lands in PlayerPrefs.
    std::variant<const StoredInt*, const StoredFloat*, const StoredString*, const StoredBool*> property;
    // Has to hold exactly the type that the property's Get returns. A plain 0 for a float property
    // would select int, and std::get would throw, hence 0.0f and std::string() in the table.
    std::variant<int, float, std::string, bool> fresh;
};

// Keys are spelled out rather than taken from the properties, because several differ from the
// property name (level is saved under "keyLevel") and a changed key would lose what players have
// saved. The table is kept by hand: a property without a row here is not tested.
std::vector<Row> Table() {
    using U = UserData;
    return {
        {"level", "keyLevel", &U::level, 1},
        {"levelCount", "levelCount", &U::levelCount, 1},
        {"level_start_replay", "level_start_replay", &U::level_start_replay, 40},
        {"levelNext", "keyLevelNext", &U::levelNext, 1},
        {"selectedSkin", "keySelectedSkin", &U::selectedSkin, 0},
        {"selectedPremium", "keySelectedPremium", &U::selectedPremium, -1},
        {"selectedTrail", "keySelectedTrail", &U::selectedTrail, 0},
        {"lastShowedTrailId", "keyLastShowedTrailId", &U::lastShowedTrailId, 0},
        {"lastShowedPercent", "keyLastShowedPercent", &U::lastShowedPercent, 0},
        {"lastShowedPremiumId", "keyLastShowedPremiumId", &U::lastShowedPremiumId, 0},
        {"soundOn", "keySound", &U::soundOn, true},
        {"musicOn", "keyMusic", &U::musicOn, true},
        {"vibrateOn", "keyVibrate", &U::vibrateOn, true},
        {"isFirstPlay", "keyIsFirstPlay", &U::isFirstPlay, true},
        {"nextLevelShowRate", "keyNextLevelShowRate", &U::nextLevelShowRate, 5},
        {"isRated", "Rated", &U::isRated, false},
        {"sumRevenue", "keySumRevenue", &U::sumRevenue, 0.0f},
        {"isSentFirstRevenue", "keyIsSentFirstRevenue", &U::isSentFirstRevenue, false},
        {"dateActive", "keyDateActive", &U::dateActive, std::string()},
        {"userActiveDay", "keyUserActiveDay", &U::userActiveDay, -1},
        {"userSession", "keyUserSession", &U::userSession, 0},
        {"property_currentDay", "property_currentDay", &U::property_currentDay, -1},
        {"property_currentSession", "property_currentSession", &U::property_currentSession, -1},
        {"property_currentLevel", "property_currentLevel", &U::property_currentLevel, -1},
        {"requestPermissionAndroid13", "requestPermissionAndroid13", &U::requestPermissionAndroid13, false},
        {"totalInterAds", "totalInterAds", &U::totalInterAds, 0},
        {"totalVideoAds", "totalVideoAds", &U::totalVideoAds, 0},
        {"is_submitted_age", "is_submitted_age", &U::is_submitted_age, false},
        {"level_config", "level_config", &U::level_config, std::string()},
        {"level_start_show_collapsible_banner", "level_start_show_collapsible_banner",
         &U::level_start_show_collapsible_banner, 3},
        {"level_start_show_inter_type1", "level_start_show_inter_type1", &U::level_start_show_inter_type1, 1},
        {"level_start_show_inter_type2", "level_start_show_inter_type2", &U::level_start_show_inter_type2, 2},
        {"session_start_show_open_ads", "session_start_show_open_ads", &U::session_start_show_open_ads, 2},
        {"level_start_check_internet", "level_start_check_internet", &U::level_start_check_internet, 3},
        {"inter_level_end_type2", "inter_level_end_type2", &U::inter_level_end_type2, false},
        {"time_show_load_item_trail", "time_show_load_item_trail", &U::time_show_load_item_trail, 1.0f},
        {"use_video_item_trail", "use_video_item_trail", &U::use_video_item_trail, true},
        {"use_popup_age", "use_popup_age", &U::use_popup_age, false},
        {"inter_show_on_open_app", "inter_show_on_open_app", &U::inter_show_on_open_app, false},
    };
}

// Runs in two passes. The first reads the whole table on an untouched save, the second writes;
// merged into one loop, a write could hide a wrong default in a later row.
TEST_F(UserDataTest, FreshInstallReadsEveryDefaultAndEachPropertyWritesItsOwnKey) {
    for (const Row& row : Table()) {
        SCOPED_TRACE(row.name);
        // The generic lambda is compiled once for each property type in the variant, so one body
        // serves the four kinds.
        std::visit([&](auto* property) { EXPECT_EQ(property->key(), row.key); }, row.property);
        // A fresh save answers the default without anything being stored.
        std::visit(
            [&](auto* property) {
                using Value = decltype(property->Get());
                // The type returned by Get picks the alternative of fresh to compare with.
                EXPECT_EQ(property->Get(), std::get<Value>(row.fresh));
            },
            row.property);
        // Checked after the read: asking for a default must not store it, or a later change of
        // that default would not reach this save.
        EXPECT_FALSE(PlayerPrefs::HasKey(row.key));
    }

    // Writing each property lands under its key with the store's type for it.
    for (const Row& row : Table()) {
        SCOPED_TRACE(row.name);
        std::visit(
            [&](auto* property) {
                using Value = decltype(property->Get());
                // The branch is chosen at compile time, so each type sees only the assignment and
                // the store call that fit it.
                if constexpr (std::is_same_v<Value, int>) {
                    *property = 77;
                    // The fallback differs from the written value, so a write under a wrong key
                    // returns -1000 and fails instead of passing by chance.
                    EXPECT_EQ(PlayerPrefs::GetInt(row.key, -1000), 77);
                } else if constexpr (std::is_same_v<Value, float>) {
                    *property = 2.5f;
                    EXPECT_EQ(PlayerPrefs::GetFloat(row.key, -1000.0f), 2.5f);
                } else if constexpr (std::is_same_v<Value, std::string>) {
                    *property = std::string("abc");
                    EXPECT_EQ(PlayerPrefs::GetString(row.key, "none"), "abc");
                } else {
                    *property = !std::get<bool>(row.fresh);
                    // Booleans are stored as integers. The opposite of the default is written so
                    // that the change shows: soundOn starts true and must leave 0, isRated starts
                    // false and must leave 1.
                    EXPECT_EQ(PlayerPrefs::GetInt(row.key, -1000), std::get<bool>(row.fresh) ? 0 : 1);
                }
            },
            row.property);
    }
}

// The rule is "equals 1", not "is not zero", so 2 and -1 read false. The two keys have opposite
// defaults, true for keySound and false for use_popup_age, which shows that a stored value wins
// over either.
TEST_F(UserDataTest, OnlyAStoredOneReadsTrue) {
    const struct {
        int stored;
        bool reads;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written through PlayerPrefs because assigning to the property could only store 0 or 1.
        PlayerPrefs::SetInt("keySound", c.stored);
        EXPECT_EQ(static_cast<bool>(UserData::soundOn), c.reads);
        PlayerPrefs::SetInt("use_popup_age", c.stored);
        EXPECT_EQ(static_cast<bool>(UserData::use_popup_age), c.reads);
    }

    // A stored 2 reads false, and assigning true replaces it with a proper 1.
    PlayerPrefs::SetInt("keyVibrate", 2);
    ASSERT_FALSE(UserData::vibrateOn);
    UserData::vibrateOn = true;
    EXPECT_EQ(PlayerPrefs::GetInt("keyVibrate"), 1);
    UserData::vibrateOn = false;
    // The fallback 5 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("keyVibrate", 5), 0);
}

TEST_F(UserDataTest, SwitchesTakeEffectBeforeTheyAreWritten) {
    // Without a sound controller only the keys change.
    UserData::musicOn = false;
    // No controller exists yet, so the switches have to cope with an empty
    // SoundController::instance and still write their keys.
    UserData::soundOn = false;
    EXPECT_EQ(PlayerPrefs::GetInt("keyMusic", 5), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("keySound", 5), 0);

    engine::GameObject* object = engine::GameObject::Create("SoundController");
    auto* effects = object->AddComponent<engine::AudioSource>();
    engine::GameObject* musicObject = engine::GameObject::Create("BackgroundMusic");
    auto* music = musicObject->AddComponent<engine::AudioSource>();
    // The effects source sits on the controller's own object and is never handed over, while the
    // music source is on another object and has to be assigned.
    auto* sound = object->AddComponent<SoundController>();
    sound->audioSourceMusic = music;
    // The switches find the controller through this instance; if it were not set, the checks below
    // would fail for an unrelated reason.
    ASSERT_EQ(SoundController::instance.Get(), sound);

    UserData::soundOn = false;
    EXPECT_FALSE(effects->enabled());
    // Switching back on shows that the source follows in both directions, not merely that it was
    // off.
    UserData::soundOn = true;
    EXPECT_TRUE(effects->enabled());
    EXPECT_EQ(PlayerPrefs::GetInt("keySound"), 1);

    UserData::musicOn = false;
    EXPECT_FALSE(music->enabled());
    EXPECT_EQ(PlayerPrefs::GetInt("keyMusic", 5), 0);

    // Vibration keeps its own flag beside the saved one. It is set to true by hand first, so the
    // false seen next can only come from the switch.
    Vibration::vibrateOn = true;
    UserData::vibrateOn = false;
    EXPECT_FALSE(Vibration::vibrateOn);
    UserData::vibrateOn = true;
    EXPECT_TRUE(Vibration::vibrateOn);
}

// Uses no fixture because it needs two Runtimes in turn, and the inner block ends the first before
// the second begins. The list is a static, so without a reset the two names would carry over into
// the next Runtime.
TEST(UserDataLevelConfigTest, StartsEmptyInEveryRuntime) {
    {
        engine::Runtime first;
        EXPECT_TRUE(UserData::LevelConfig.empty());
        UserData::LevelConfig = {"Level1", "Level2"};
    }
    engine::Runtime second;
    EXPECT_TRUE(UserData::LevelConfig.empty());
}

}  // namespace
}  // namespace game
