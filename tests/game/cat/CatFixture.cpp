/*
 * Builds the scene the cat tests share and reads back what happened in it. The constructor sets up
 * the sound effects first and the cat after them, then runs a frame, so a test body begins with a
 * live cat. Sounds and vibrations are not recorded here but recovered from the audio backend's
 * list of plays and from the captured log. Both queries return the whole history each time, so a
 * test looking for something new must compare two results.
 */
#include "CatFixture.h"

#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "game/cat/CatController.h"
#include "game/cat/CatMovement.h"
#include "game/police/PoliceController.h"
#include "game/settings/SoundController.h"

namespace cattest {

using engine::GameObject;

namespace {
const std::string kEffectPrefix = "effect";
}

CatFixture::CatFixture() {
    // As every level start leaves it: guards may catch.
    game::PoliceController::availableToCatch = true;

    // The effect list as the shipped controller has it, one tone per index, named after it.
    GameObject* sound = GameObject::Create("SoundController");
    auto* source = sound->AddComponent<engine::AudioSource>();
    auto* sounds = sound->AddComponent<game::SoundController>();
    sounds->audioSource = source;
    // Nine clips, pushed in order, so that a clip's place in the list equals the number in its
    // name. SoundsPlayed depends on that match.
    for (int i = 0; i <= 8; ++i)
        sounds->listAudios.push_back(engine::AudioClip::Tone(kEffectPrefix + std::to_string(i), 440, 0.1f));

    cat = engine::Instantiate(engine::Resources::LoadPrefab("Cat"));
    movement = cat->GetComponent<game::CatMovement>();
    controller = cat->GetComponent<game::CatController>();
    Step();
}

// Keeps the clips whose name starts with the prefix and reads the number behind it, so "effect4"
// gives 4. The list is empty when the runtime has no silent backend.
std::vector<int> CatFixture::SoundsPlayed() {
    std::vector<int> played;
    const engine::SilentAudioBackend* audio = runtime().Get<engine::AudioSystem>().silentBackend();
    if (!audio) return played;
    for (const engine::AudioCall& call : audio->Plays())
        if (call.clip.rfind(kEffectPrefix, 0) == 0)
            played.push_back(std::atoi(call.clip.c_str() + kEffectPrefix.size()));
    return played;
}

// Picks the log lines that begin with the prefix and converts what follows, so "[Vibration] 80"
// gives 80.
std::vector<long> CatFixture::Vibrations() {
    std::vector<long> vibrations;
    const std::string prefix = "[Vibration] ";
    for (const engine::LogLine& line : log().Captured())
        if (line.text.rfind(prefix, 0) == 0)
            vibrations.push_back(std::atol(line.text.c_str() + prefix.size()));
    return vibrations;
}

// Asks the controller each time instead of keeping a pointer, because tank mode replaces the
// animator.
engine::Animator* CatFixture::CatAnimator() const {
    return controller->catAnimator.Get();
}

// Goes one level down per index: {2, 0} is the first child of the cat's third child. An empty path
// gives the cat itself, and the indices must exist in the prefab.
GameObject* CatFixture::Child(std::initializer_list<int> path) const {
    engine::Transform* node = cat->transform();
    for (int index : path)
        node = node->GetChild(index);
    return node->gameObject();
}

size_t CatFixture::CountTagged(const std::string& tag) const {
    return GameObject::FindGameObjectsWithTag(tag).size();
}

}  // namespace cattest
