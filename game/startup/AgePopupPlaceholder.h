#pragma once
// AgePopupPlaceholder: stands in the loading scene's PopupAge slot until the real age popup is
// built (the popups issue replaces it). When the age gate shows it, it says so in the log and
// goes straight on with loading, as the real popup does once the player has answered.

#include "engine/core/Core.h"

namespace game {

class AgePopupPlaceholder : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace game
