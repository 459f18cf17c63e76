#pragma once
// JoystickLevelStart: the game's addition to the level joystick's press handling. The level UI adds
// it to the joystick it spawns (the object with the Joystick component); from then on every press
// of that joystick, after the joystick's own handling, runs OnJoystickPressed.
//
// The first press of a level starts play: while the level UI's home group (ManagerUI::goHomeUI) is
// showing, the level start is tracked (OrbLevelTracking::LogLevelStart with the level counter, mode
// "normal" and no resources), the home group hides and the back button shows. Later presses find
// the home group hidden and do nothing more, so a level start is tracked once per level.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Joystick;
}

namespace game {

class JoystickLevelStart : public engine::Component {
public:
    // Listens to the Joystick on the same object while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // What a press does; callable without a joystick (the level UI's tests, a debug start).
    static void OnJoystickPressed();

private:
    engine::Ref<engine::Joystick> joystick_;
    engine::EventToken pressToken_ = 0;
};

}  // namespace game
