#pragma once
// The level-tracking vocabulary. Member names are the texts that go out; LevelTrackingMode and
// LevelTrackingResult values are also the numbers callers pass and the "result" parameter reports.

#include "engine/assets/EnumNames.h"

namespace OrbToolKit {

// The first three are event names, the rest parameter names.
enum class LevelTrackingEvent {
    level_start,
    level_end,
    funnel_user,
    level_name,
    level_mode,
    resource_amount,
    resource_amount_type_2,
    is_first_time,
    resource_in,
    resource_out,
    resource_in_type_2,
    resource_out_type_2,
    result,
    is_win,
    play_time,
    inter_show,
    video_reward,
    banner_show,
    native_show,
    mrec_show,
    aoa_show,
    revenue_in_level,
    checkpoint,
};
ENGINE_ENUM(LevelTrackingEvent, level_start, level_end, funnel_user, level_name, level_mode, resource_amount,
            resource_amount_type_2, is_first_time, resource_in, resource_out, resource_in_type_2,
            resource_out_type_2, result, is_win, play_time, inter_show, video_reward, banner_show,
            native_show, mrec_show, aoa_show, revenue_in_level, checkpoint)

enum class LevelTrackingMode {
    normal = 0,
    offer = 1,
    challenge = 2,
    hardcode = 3,
    battle = 4,
    online = 5,
    special = 6,
    easy = 7
};
ENGINE_ENUM(LevelTrackingMode, normal, offer, challenge, hardcode, battle, online, special, easy)

enum class LevelTrackingResult { lose = 0, win = 1, one_star = 2, two_star = 3, three_star = 4 };
ENGINE_ENUM(LevelTrackingResult, lose, win, one_star, two_star, three_star)

// The user properties offered to an analytics backend.
enum class LevelTrackingProperty { up_level, up_mode, day_count, session_count };
ENGINE_ENUM(LevelTrackingProperty, up_level, up_mode, day_count, session_count)

}  // namespace OrbToolKit
