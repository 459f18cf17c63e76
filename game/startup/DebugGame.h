#pragma once
// DebugGame: the level jump of the in-game debug panel. The panel's button calls OnSelectLevel,
// which reads a level count from the panel's number field, sets levelCount and level as if the
// player had got that far (LevelSequence::DebugJumpLevel) and loads that level's scene at once.
// The panel hides itself when in-game debugging is disabled.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"

namespace game {

class DebugGame : public engine::Component {
public:
    engine::Ref<engine::InputField> inputField;

    void OnEnable() override;
    // Jumps to the level count typed in `inputField`. Anything but a whole number of at least 1
    // is refused with a warning; nothing changes then.
    void OnSelectLevel();
};

}  // namespace game
