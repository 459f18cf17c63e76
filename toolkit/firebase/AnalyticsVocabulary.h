#pragma once
// The analytics vocabulary: event and parameter names. The member names are the texts that go out
// (EnumName); the numeric values never leave the program. A name ending in an underscore is a
// prefix to which a number is appended ("tutorial_step_" + 3).

#include <string>

#include "engine/assets/EnumNames.h"

namespace OrbToolKit {

enum class EventNameTracking {
    general_user_active,
    loading_start,
    loading_end,
    tutorial_begin,
    tutorial_complete,
    tutorial_step_,
    setting_sound,
    setting_music,
    setting_vibrate,
    rate_show,
    rate_notnow,
    rate_submit,
    spend_virtual_currency,
    earn_virtual_currency,
    campaign_level_complete_,
    campaign_levelup_,
    campaign_first_open,
    campaign_day_,
    campaign_session_,
    campaign_ad_total_view_,
    campaign_ad_inter_view_,
    campaign_ad_video_view_,
    cross_frame_show,
    cross_list_show,
    cross_frame_click,
    cross_list_click,
};
ENGINE_ENUM(EventNameTracking, general_user_active, loading_start, loading_end, tutorial_begin,
            tutorial_complete, tutorial_step_, setting_sound, setting_music, setting_vibrate, rate_show,
            rate_notnow, rate_submit, spend_virtual_currency, earn_virtual_currency, campaign_level_complete_,
            campaign_levelup_, campaign_first_open, campaign_day_, campaign_session_, campaign_ad_total_view_,
            campaign_ad_inter_view_, campaign_ad_video_view_, cross_frame_show, cross_list_show,
            cross_frame_click, cross_list_click)

enum class ParamEventTracking {
    loading_time,
    value,
    day,
    session,
    rate_position,
    rate_star,
    virtual_currency_name,
    item_name,
    source,
    cross_frame_position,
    cross_list_position,
    package_name,
    ad_impression,
    Admob,
    Applovin,
    ironSource,
    ad_impression_admob,
    ad_impression_max,
    ad_impression_iron,
    ad_platform,
    ad_source,
    ad_unit_name,
    ad_format,
    currency,
    microvalue,
};
ENGINE_ENUM(ParamEventTracking, loading_time, value, day, session, rate_position, rate_star,
            virtual_currency_name, item_name, source, cross_frame_position, cross_list_position, package_name,
            ad_impression, Admob, Applovin, ironSource, ad_impression_admob, ad_impression_max,
            ad_impression_iron, ad_platform, ad_source, ad_unit_name, ad_format, currency, microvalue)

// Three groups: ad kinds, ad actions (the steps of an ad's life), ad parameter names.
enum class AdsTrackingEvent {
    ad_open,
    ad_banner,
    ad_inter,
    ad_reward,
    ad_native,
    ad_mrec,
    create,
    load,
    call_load,
    request,
    loaded,
    load_failed,
    call_show,
    open,
    opened,
    show_failed,
    clicked,
    closed,
    paid,
    receive,
    ad_platform,
    ad_placement,
    ad_source,
    ad_unit_name,
    ad_error_message,
    ad_duration,
    ad_first,
    internet_status,
    ad_distance,
};
ENGINE_ENUM(AdsTrackingEvent, ad_open, ad_banner, ad_inter, ad_reward, ad_native, ad_mrec, create, load,
            call_load, request, loaded, load_failed, call_show, open, opened, show_failed, clicked, closed,
            paid, receive, ad_platform, ad_placement, ad_source, ad_unit_name, ad_error_message, ad_duration,
            ad_first, internet_status, ad_distance)

// The text that goes out for a vocabulary member.
template <engine::NamedEnum E>
std::string TrackingName(E member) {
    return std::string(engine::EnumName(member));
}

}  // namespace OrbToolKit
