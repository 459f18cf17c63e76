/*
 * Plays effects and music through two AudioSources, whose enabled flags carry the player's sound
 * and music switches. The first OnEnable applies both saved switches; later changes come through
 * SettingSound and SettingMusic. Playing checks whether the source is active and enabled instead
 * of reading the settings again. The music source is looked up on demand, because the object that
 * holds it may wake after this controller.
 */
#include "game/settings/SoundController.h"

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticRegistry.h"
#include "engine/ui/Button.h"
#include "game/level/ManagerUI.h"
#include "game/settings/BackgroundMusicSource.h"
#include "game/settings/KeepOnlyFirst.h"
#include "game/startup/UserData.h"

namespace game {

engine::Ref<SoundController> SoundController::instance;
ENGINE_RESET_STATIC(SoundController::instance, nullptr);

// One shared constant, so that adding and removing a button's listener use the same method
// pointer.
void (SoundController::*const SoundController::soundClickAction)() = &SoundController::PlayClickSound;

void SoundController::Awake() {
    KeepOnlyFirst(instance, this);
}

void SoundController::OnEnable() {
    // Awake must have set `instance` already; a duplicate stops here and does not touch the
    // sources.
    if (enabledOnce_ || instance.Get() != this) return;
    enabledOnce_ = true;
    SettingSound(UserData::soundOn);
    // The source may still be missing if BackgroundMusicSource has not woken yet; its own first
    // OnEnable then applies the music switch through SettingMusic.
    if (engine::AudioSource* music = MusicSource()) music->SetEnabled(UserData::musicOn);
}

// ---- effects -----------------------------------------------------------------------------------

void SoundController::PlaySound(int index) {
    engine::AudioSource* source = audioSource.Get();
    if (!source || !source->isActiveAndEnabled()) return;
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    // With 9 clips, 0 to 8 pass, while -1 and 9 play nothing.
    if (index < 0 || index >= static_cast<int>(listAudios.size())) return;
    // An empty slot in the list is as silent as an index beyond it.
    if (const auto& clip = listAudios[static_cast<size_t>(index)]) source->PlayOneShot(clip);
}

void SoundController::PlayEffect(int index) {
    if (SoundController* sound = instance.Get()) sound->PlaySound(index);
}

void SoundController::StopSound() {
    if (engine::AudioSource* source = audioSource.Get(); source && source->isActiveAndEnabled())
        source->Stop();
}

void SoundController::SettingSound(bool soundOn) {
    // The fallback source is found only here, not in PlaySound, so effects stay silent on an unset
    // source until this has run once.
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (engine::AudioSource* source = audioSource.Get()) source->SetEnabled(soundOn);
}

void SoundController::PlayClickSound() {
    PlaySound(kClickSound);
}

// ---- music -------------------------------------------------------------------------------------

engine::AudioSource* SoundController::MusicSource() {
    // A source found here is kept in audioSourceMusic, so later calls skip the search; while the
    // Ref is empty, each call tries again.
    if (!audioSourceMusic)
        if (BackgroundMusicSource* background = BackgroundMusicSource::instance.Get())
            audioSourceMusic = background->audioSource();
    return audioSourceMusic.Get();
}

void SoundController::SettingMusic(bool musicOn, bool play) {
    // The source is switched before PlayMusic, which plays only on an enabled source; in the other
    // order, turning music on would choose the clip but start nothing.
    if (engine::AudioSource* music = MusicSource()) music->SetEnabled(musicOn);
    if (play) PlayMusic();
}

void SoundController::PlayMusic() {
    int index = kHomeMusic;
    if (ManagerUI* ui = ManagerUI::instance.Get()) {
        engine::GameObject* home = ui->goHomeUI.Get();
        // A ManagerUI without a home group counts as not at home and gives index 1.
        index = home && home->activeInHierarchy() ? kHomeMusic : kPlayMusic;
    }
    engine::AudioSource* music = MusicSource();
    if (!music) return;
    // Stopping before the range check means a missing clip leaves silence, not the previous music.
    // With a single clip in the list and the home group hidden, index 1 is out of range: the old
    // music stops and the warning is logged.
    music->Stop();
    if (index >= static_cast<int>(listMusics.size())) {
        engine::Debug::LogWarning("SoundController: no music clip " + std::to_string(index) + " on '" +
                                  name() + "' (listMusics has " + std::to_string(listMusics.size()) + ")");
        return;
    }
    music->clip = listMusics[static_cast<size_t>(index)];
    // With music off the source is disabled: the clip is chosen for when it comes back on, and
    // nothing plays (nor warns) now.
    if (music->isActiveAndEnabled()) music->Play();
}

void SoundController::StopMusic() {
    if (engine::AudioSource* music = MusicSource()) music->Stop();
}

// ---- click sounds ------------------------------------------------------------------------------

void SoundController::AddSoundForButtons(engine::GameObject* target) {
    if (!target) return;
    for (engine::Button* b : target->GetComponentsInChildren<engine::Button>(true))
        AddSoundForButton(b);
}

void SoundController::AddSoundForButton(engine::Button* b) {
    if (!b) return;
    // Removing first keeps one listener per button; without it, a button registered twice would
    // play two clicks per tap.
    b->onClick.RemoveListener(this, soundClickAction);
    b->onClick.AddListener(this, soundClickAction);
}

ENGINE_REGISTER_COMPONENT(SoundController) {
    r.Field("listAudios", &SoundController::listAudios)
        .Field("listMusics", &SoundController::listMusics)
        .Field("audioSource", &SoundController::audioSource)
        .Field("audioSourceMusic", &SoundController::audioSourceMusic)
        .Method("StopSound", &SoundController::StopSound)
        .Method("PlayMusic", &SoundController::PlayMusic)
        .Method("StopMusic", &SoundController::StopMusic)
        .Method("PlayClickSound", &SoundController::PlayClickSound);
}

}  // namespace game
