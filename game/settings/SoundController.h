#pragma once
// SoundController: plays the game's sound effects by index and its background music, and gives
// buttons their click sound. One lives for the whole run: the first one created becomes `instance`
// and keeps its object across scene loads; a later copy (every level scene places the
// "SoundController" prefab) destroys its own object at once.
//
// Effects play as one-shots on `audioSource`, music on `audioSourceMusic` (the background music
// source's AudioSource unless the scene sets another). The player's switches act by enabling or
// disabling those sources: a disabled source is silent and plays nothing new.
//
// Callers reach it through `instance` and skip the call when it is null (no controller in the
// scene, or the Runtime shutting down); PlayEffect does that for an effect.

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

class SoundController : public engine::Component {
public:
    // The live controller, or null.
    static engine::Ref<SoundController> instance;

    // Effect clips by index: 0 button click, 1 the cat caught, 2 the getaway car reached, 3 a
    // pickup taken, 4 electrocuted, 6 the lose popup, 8 the win sequence (5 and 7 unused). The
    // name is a data key: spelled as the data spells it, like listMusics.
    std::vector<std::shared_ptr<const engine::AudioClip>> listAudios;
    // Music clips: 0 while the home screen is up, 1 otherwise.
    std::vector<std::shared_ptr<const engine::AudioClip>> listMusics;
    engine::Ref<engine::AudioSource> audioSource;       // effects
    engine::Ref<engine::AudioSource> audioSourceMusic;  // background music

    static constexpr int kClickSound = 0;
    static constexpr int kHomeMusic = 0;
    static constexpr int kPlayMusic = 1;

    // The first controller becomes `instance` and stays across scene loads; a later one destroys
    // its own object.
    void Awake() override;
    // First enable: applies the saved sound switch, and enables the music source exactly when the
    // saved music switch is on.
    void OnEnable() override;

    // Plays effect `index` once over whatever is playing, when the effects source is active and
    // enabled (sound on) and the list has a clip there; otherwise nothing.
    void PlaySound(int index);
    // PlaySound on the live controller; nothing when there is none.
    static void PlayEffect(int index);
    // Stops the effects playing, when the effects source is active and enabled.
    void StopSound();
    // Restarts the music from the start of its clip: 0 while ManagerUI's home group is shown (or
    // when there is no ManagerUI), 1 otherwise. With music off only the clip is chosen.
    void PlayMusic();
    void StopMusic();
    // Enables or disables the effects source (the first AudioSource on this object when none is set).
    void SettingSound(bool soundOn);
    // Enables or disables the music source (the background music source's when none is set); with
    // `play`, restarts the music.
    void SettingMusic(bool musicOn, bool play);

    // Gives every button under `target`, inactive ones included, the click sound, once: a button
    // registered again keeps a single click sound.
    void AddSoundForButtons(engine::GameObject* target);
    void AddSoundForButton(engine::Button* b);

    // What a click plays: effect 0.
    void PlayClickSound();
    // The shared click handler that buttons get (PlayClickSound on this controller). Buttons hold
    // it keyed by controller and method, so it can be found and removed again.
    static void (SoundController::*const soundClickAction)();

private:
    // The music source as SettingMusic and PlayMusic find it; null when there is none yet.
    engine::AudioSource* MusicSource();

    bool enabledOnce_ = false;
};

}  // namespace game
