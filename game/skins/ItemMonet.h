#pragma once
// ItemMonet: the rewarded-video offer shown over an in-level pickup (the trail pickup). While the
// cat stands in the pickup a radial timer fills over `time_show_load_item_trail` seconds; when it
// is full the rewarded video at `position` plays, and once its reward is earned the pickup's
// actionCompleted runs with the collider that touched it. Leaving the pickup resets the timer, so
// no video is asked for. The video badge shows only while the video mode (use_video_item_trail)
// is on.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
class Image;
}  // namespace engine

namespace game {

// The type name is a data key (prefabs name the component "ItemMonet"): spelled as the data spells it.
class ItemMonet : public engine::Component {
public:
    // The rewarded placement.
    std::string position = "star_trail";
    // The timer frame, its radial fill, and the video badge.
    engine::Ref<engine::Transform> FrameAds;
    engine::Ref<engine::Image> circleProgress;
    engine::Ref<engine::GameObject> iconAds;
    // Set by the pickup before ActionMonet; called with the collider that touched it (null when
    // that collider is gone by the time the reward comes).
    std::function<void(engine::Collider*)> actionCompleted;

    void OnEnable() override;

    // Timer stopped and hidden, fill 0, badge shown exactly in video mode.
    void RefreshView();
    // The cat entered: the timer shows and fills, then ActionVideo.
    void ActionMonet(engine::Collider* collider);
    // The rewarded video; its reward runs RefreshView, then actionCompleted.
    void ActionVideo(engine::Collider* collider);
};

}  // namespace game
