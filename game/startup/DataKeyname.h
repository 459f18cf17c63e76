#pragma once
// DataKeyname: the names of the player-data keys. Every constant holds its own name ("keyLevel"
// holds "keyLevel"); the macro spells each name once so the two can never drift apart. Some
// constants name keys that nothing reads or writes any more; they stay so that saves written by
// older builds keep meaning what they meant.

#include <string_view>

namespace game {

#define GAME_DATA_KEY(name) static constexpr std::string_view name = #name

struct DataKeyname {
    GAME_DATA_KEY(keyIsSentFirstRevenue);
    GAME_DATA_KEY(keySumRevenue);
    GAME_DATA_KEY(keySound);
    GAME_DATA_KEY(keyVibrate);
    GAME_DATA_KEY(keyMusic);
    GAME_DATA_KEY(keyIsFirstPlay);
    GAME_DATA_KEY(keySelectedSkin);
    GAME_DATA_KEY(keySelectedPremium);
    GAME_DATA_KEY(keySelectedTrail);
    GAME_DATA_KEY(keyUserSession);
    GAME_DATA_KEY(keyUserActiveDay);
    GAME_DATA_KEY(keyDateActive);
    GAME_DATA_KEY(keyLastShowedTrailId);
    GAME_DATA_KEY(keyLastShowedSkinId);
    GAME_DATA_KEY(keyLastShowedPercent);
    GAME_DATA_KEY(keyLastShowedPremiumId);
    GAME_DATA_KEY(keyLevel);
    GAME_DATA_KEY(indexUpLevel);
    GAME_DATA_KEY(keyLevelNext);
    GAME_DATA_KEY(keyNextLevelShowRate);
    GAME_DATA_KEY(requestPermissionAndroid13);
    GAME_DATA_KEY(level_start_show_inter_type1);
    GAME_DATA_KEY(level_start_show_inter_type2);
    GAME_DATA_KEY(session_start_show_open_ads);
    GAME_DATA_KEY(totalInterAds);
    GAME_DATA_KEY(totalVideoAds);
    GAME_DATA_KEY(level_config);
    GAME_DATA_KEY(default_police);
    GAME_DATA_KEY(inter_count_show_audio_ads);
    GAME_DATA_KEY(api_key_playon_ads);
    GAME_DATA_KEY(store_ID_playon_ads);
    GAME_DATA_KEY(number_inter_start_show_audio_ads);
    GAME_DATA_KEY(interval_inter_to_show_audio_ads);
    GAME_DATA_KEY(billboard_ingame_ads_type);
    GAME_DATA_KEY(ui_native_ads_type);
    GAME_DATA_KEY(use_popup_age);
    GAME_DATA_KEY(is_submitted_age);
    GAME_DATA_KEY(inter_show_on_open_app);
    GAME_DATA_KEY(use_collapsible_banner);
    GAME_DATA_KEY(level_start_check_internet);
    GAME_DATA_KEY(level_start_show_collapsible_banner);
};

#undef GAME_DATA_KEY

}  // namespace game
