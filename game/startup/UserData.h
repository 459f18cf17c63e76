#pragma once
// UserData: the game's facade over everything it saves about the player. Each property reads or
// writes one key of the preference store on every access (see StoredValue.h): level progress, the
// chosen skin and trail, the sound, music and vibration switches, ad counters, and local copies of
// the remote configuration values that start-up copies in (MainController::UseDataConfig) so the
// level screens can read them cheaply.
//
// Three switches take effect before they are written: musicOn and soundOn tell the sound
// controller (when one exists), vibrateOn sets Vibration::vibrateOn.
//
// LevelConfig, the ordered list of level scene names, is the one value held only in memory: it
// starts empty in every Runtime and start-up replaces it from "level_config".

#include <string>
#include <vector>

#include "game/startup/DataKeyname.h"
#include "game/startup/StoredValue.h"

namespace game {

namespace detail {
void ApplyMusicSetting(bool on);
void ApplySoundSetting(bool on);
void ApplyVibrateSetting(bool on);
}  // namespace detail

struct UserData {
    // Scene names of the authored levels in play order; element 0 is level 1.
    static std::vector<std::string> LevelConfig;

    // Level progress. `level` (1-based) selects the LevelConfig entry to play; `levelCount` counts
    // the levels reached and is the number shown; play resumes at entry `level_start_replay` after
    // the last entry (LevelSequence.h).
    static constexpr StoredInt level{DataKeyname::keyLevel, 1};
    static constexpr StoredInt levelCount{"levelCount", 1};
    static constexpr StoredInt level_start_replay{"level_start_replay", 40};
    static constexpr StoredInt levelNext{DataKeyname::keyLevelNext, 1};

    // Skins and trails.
    static constexpr StoredInt selectedSkin{DataKeyname::keySelectedSkin, 0};
    static constexpr StoredInt selectedPremium{DataKeyname::keySelectedPremium, -1};
    static constexpr StoredInt selectedTrail{DataKeyname::keySelectedTrail, 0};
    static constexpr StoredInt lastShowedTrailId{DataKeyname::keyLastShowedTrailId, 0};
    static constexpr StoredInt lastShowedPercent{DataKeyname::keyLastShowedPercent, 0};
    static constexpr StoredInt lastShowedPremiumId{DataKeyname::keyLastShowedPremiumId, 0};

    // Settings switches.
    static constexpr StoredBool soundOn{DataKeyname::keySound, true, &detail::ApplySoundSetting};
    static constexpr StoredBool musicOn{DataKeyname::keyMusic, true, &detail::ApplyMusicSetting};
    static constexpr StoredBool vibrateOn{DataKeyname::keyVibrate, true, &detail::ApplyVibrateSetting};

    // Kept for saves of older builds; nothing in the game reads or writes these now.
    static constexpr StoredBool isFirstPlay{DataKeyname::keyIsFirstPlay, true};
    static constexpr StoredInt nextLevelShowRate{DataKeyname::keyNextLevelShowRate, 5};
    static constexpr StoredBool isRated{"Rated", false};
    static constexpr StoredFloat sumRevenue{DataKeyname::keySumRevenue, 0.0f};
    static constexpr StoredBool isSentFirstRevenue{DataKeyname::keyIsSentFirstRevenue, false};
    static constexpr StoredString dateActive{DataKeyname::keyDateActive, ""};
    static constexpr StoredInt userActiveDay{DataKeyname::keyUserActiveDay, -1};
    static constexpr StoredInt userSession{DataKeyname::keyUserSession, 0};
    static constexpr StoredInt property_currentDay{"property_currentDay", -1};
    static constexpr StoredInt property_currentSession{"property_currentSession", -1};
    static constexpr StoredInt property_currentLevel{"property_currentLevel", -1};
    static constexpr StoredBool requestPermissionAndroid13{DataKeyname::requestPermissionAndroid13, false};

    // Closed full-screen ads, for the ad milestone events.
    static constexpr StoredInt totalInterAds{DataKeyname::totalInterAds, 0};
    static constexpr StoredInt totalVideoAds{DataKeyname::totalVideoAds, 0};

    // Set once the player has submitted the age gate.
    static constexpr StoredBool is_submitted_age{DataKeyname::is_submitted_age, false};
    // The birth year picked at the age gate; 0 until the player has picked one and submitted.
    static constexpr StoredInt user_birth_year{"user_birth_year", 0};

    // Local copies of the remote configuration, rewritten by every start-up before the first level
    // loads; the defaults apply only until a launch has got that far.
    static constexpr StoredString level_config{DataKeyname::level_config, ""};
    static constexpr StoredInt level_start_show_collapsible_banner{
        DataKeyname::level_start_show_collapsible_banner, 3};
    static constexpr StoredInt level_start_show_inter_type1{DataKeyname::level_start_show_inter_type1, 1};
    static constexpr StoredInt level_start_show_inter_type2{DataKeyname::level_start_show_inter_type2, 2};
    static constexpr StoredInt session_start_show_open_ads{DataKeyname::session_start_show_open_ads, 2};
    static constexpr StoredInt level_start_check_internet{DataKeyname::level_start_check_internet, 3};
    static constexpr StoredBool inter_level_end_type2{"inter_level_end_type2", false};
    static constexpr StoredFloat time_show_load_item_trail{"time_show_load_item_trail", 1.0f};
    static constexpr StoredBool use_video_item_trail{"use_video_item_trail", true};
    static constexpr StoredBool use_popup_age{DataKeyname::use_popup_age, false};
    static constexpr StoredBool inter_show_on_open_app{DataKeyname::inter_show_on_open_app, false};
};

}  // namespace game
