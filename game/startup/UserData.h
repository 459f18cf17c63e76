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
    static inline const StoredInt level{DataKeyname::keyLevel, 1};
    static inline const StoredInt levelCount{"levelCount", 1};
    static inline const StoredInt level_start_replay{"level_start_replay", 40};
    static inline const StoredInt levelNext{DataKeyname::keyLevelNext, 1};

    // Skins and trails.
    static inline const StoredInt selectedSkin{DataKeyname::keySelectedSkin, 0};
    static inline const StoredInt selectedPremium{DataKeyname::keySelectedPremium, -1};
    static inline const StoredInt selectedTrail{DataKeyname::keySelectedTrail, 0};
    static inline const StoredInt lastShowedTrailId{DataKeyname::keyLastShowedTrailId, 0};
    static inline const StoredInt lastShowedPercent{DataKeyname::keyLastShowedPercent, 0};
    static inline const StoredInt lastShowedPremiumId{DataKeyname::keyLastShowedPremiumId, 0};

    // Settings switches.
    static inline const StoredBool soundOn{DataKeyname::keySound, true, &detail::ApplySoundSetting};
    static inline const StoredBool musicOn{DataKeyname::keyMusic, true, &detail::ApplyMusicSetting};
    static inline const StoredBool vibrateOn{DataKeyname::keyVibrate, true, &detail::ApplyVibrateSetting};

    // Kept for saves of older builds; nothing in the game reads or writes these now.
    static inline const StoredBool isFirstPlay{DataKeyname::keyIsFirstPlay, true};
    static inline const StoredInt nextLevelShowRate{DataKeyname::keyNextLevelShowRate, 5};
    static inline const StoredBool isRated{"Rated", false};
    static inline const StoredFloat sumRevenue{DataKeyname::keySumRevenue, 0.0f};
    static inline const StoredBool isSentFirstRevenue{DataKeyname::keyIsSentFirstRevenue, false};
    static inline const StoredString dateActive{DataKeyname::keyDateActive, ""};
    static inline const StoredInt userActiveDay{DataKeyname::keyUserActiveDay, -1};
    static inline const StoredInt userSession{DataKeyname::keyUserSession, 0};
    static inline const StoredInt property_currentDay{"property_currentDay", -1};
    static inline const StoredInt property_currentSession{"property_currentSession", -1};
    static inline const StoredInt property_currentLevel{"property_currentLevel", -1};
    static inline const StoredBool requestPermissionAndroid13{DataKeyname::requestPermissionAndroid13, false};

    // Closed full-screen ads, for the ad milestone events.
    static inline const StoredInt totalInterAds{DataKeyname::totalInterAds, 0};
    static inline const StoredInt totalVideoAds{DataKeyname::totalVideoAds, 0};

    // Set once the player has submitted the age gate.
    static inline const StoredBool is_submitted_age{DataKeyname::is_submitted_age, false};
    // The birth year picked at the age gate; 0 until the player has picked one and submitted.
    static inline const StoredInt user_birth_year{"user_birth_year", 0};

    // Local copies of the remote configuration, rewritten by every start-up before the first level
    // loads; the defaults apply only until a launch has got that far.
    static inline const StoredString level_config{DataKeyname::level_config, ""};
    static inline const StoredInt level_start_show_collapsible_banner{
        DataKeyname::level_start_show_collapsible_banner, 3};
    static inline const StoredInt level_start_show_inter_type1{DataKeyname::level_start_show_inter_type1, 1};
    static inline const StoredInt level_start_show_inter_type2{DataKeyname::level_start_show_inter_type2, 2};
    static inline const StoredInt session_start_show_open_ads{DataKeyname::session_start_show_open_ads, 2};
    static inline const StoredInt level_start_check_internet{DataKeyname::level_start_check_internet, 3};
    static inline const StoredBool inter_level_end_type2{"inter_level_end_type2", false};
    static inline const StoredFloat time_show_load_item_trail{"time_show_load_item_trail", 1.0f};
    static inline const StoredBool use_video_item_trail{"use_video_item_trail", true};
    static inline const StoredBool use_popup_age{DataKeyname::use_popup_age, false};
    static inline const StoredBool inter_show_on_open_app{DataKeyname::inter_show_on_open_app, false};
};

}  // namespace game
