/*
 * Fixes an integer for each remotely tunable parameter and hands the same names to ENGINE_ENUM.
 * The enum and the macro's list are kept by hand as a pair: adding, renaming or removing a
 * parameter means editing both. Only the enum carries numbers; the list repeats the names in the
 * same order.
 */
#pragma once
// Names of the remotely tunable parameters; the member names are the parameter keys. Value 21
// names nothing.

#include "engine/assets/EnumNames.h"

namespace OrbToolKit {

// Each value is written out because the sequence has a gap. If the numbers were left implicit,
// max_retry_load_ad would follow 20 and become 21 instead of 22, and every later member would
// shift down by one.
enum class OrbRemoteConfigKey {
    version_force_update = 0,
    notification_permissions_android = 1,
    rate_type = 2,
    interval_appopen_from_start = 3,
    interval_between_appopen = 4,
    interval_between_appopen_interstitial = 5,
    interval_between_appopen_rewarded = 6,
    banner_type = 7,
    banner_position = 8,
    use_collapsible_banner = 9,
    interval_collapsible_banner_from_start = 10,
    show_collapsible_banner_on_refresh = 11,
    hide_banner_when_show_appopen = 12,
    hide_banner_when_show_interstitial = 13,
    hide_banner_when_show_rewarded = 14,
    // The same spelling stands in the ENGINE_ENUM list below, so the two change together or not at
    // all.
    interval_beetween_collasible_banner = 15,  // data key: spelled as the data spells it
    mrec_position = 16,
    interval_interstitial_from_start = 17,
    interval_between_interstitial = 18,
    interval_between_interstitial_rewarded = 19,
    interval_between_interstitial_appopen = 20,
    // Counting resumes at 22 here, which keeps 21 unassigned.
    max_retry_load_ad = 22,
    wait_addition_retry_load_ad = 23,
    enable_show_loading_ads = 24,
    time_show_loading_ads = 25,
    admob_key = 26,
    applovin_key = 27,
    ads_order = 28,
    rate_order = 29,
    enable_network_reachable = 30,
    enable_internet_connection = 31,
    interval_check_internet_connection = 32,
};
// Names only, so the gap at 21 does not appear here.
ENGINE_ENUM(OrbRemoteConfigKey, version_force_update, notification_permissions_android, rate_type,
            interval_appopen_from_start, interval_between_appopen, interval_between_appopen_interstitial,
            interval_between_appopen_rewarded, banner_type, banner_position, use_collapsible_banner,
            interval_collapsible_banner_from_start, show_collapsible_banner_on_refresh,
            hide_banner_when_show_appopen, hide_banner_when_show_interstitial, hide_banner_when_show_rewarded,
            interval_beetween_collasible_banner, mrec_position, interval_interstitial_from_start,
            interval_between_interstitial, interval_between_interstitial_rewarded,
            interval_between_interstitial_appopen, max_retry_load_ad, wait_addition_retry_load_ad,
            enable_show_loading_ads, time_show_loading_ads, admob_key, applovin_key, ads_order, rate_order,
            enable_network_reachable, enable_internet_connection, interval_check_internet_connection)

}  // namespace OrbToolKit
