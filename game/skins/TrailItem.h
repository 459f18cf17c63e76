#pragma once
// TrailItem: the try-out trail pickup placed in some levels. When it is first enabled it asks the
// level UI for the next locked trail (ManagerUI::GetLockedTrailId, which records it as
// trailTryOutId) and hides itself when none is left. When the cat enters:
//   - without an ItemMonet offer, or with the video mode off (use_video_item_trail false), the cat
//     gets the trail boost and wears the trail for this level (ActionGetTrailTry); the trail popup
//     after the win then offers to keep it for a video;
//   - otherwise the offer's timer runs and, once its rewarded video is earned, the trail is the
//     cat's for good (ActionGetTrailVideo).
// Leaving the pickup resets the offer. Taking the trail plays sound 3 and destroys the pickup.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class ItemMonet;

class TrailItem : public engine::Component {
public:
    // The rewarded-video offer shown at the pickup; optional.
    engine::Ref<ItemMonet> itemMonet;  // data key: spelled as the data spells it

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // The trail for this level only.
    void ActionGetTrailTry(engine::Collider* other);
    // The offer's video was earned: the trail is unlocked and selected.
    void ActionGetTrailVideo(engine::Collider* other);

private:
    bool enabledOnce_ = false;
};

}  // namespace game
