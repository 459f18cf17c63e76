// The sound controller: effects by index, the sound and music switches acting at once, the music
// clip chosen by the home screen, click sounds given once per button, and the one-per-run rule.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/level/ManagerUI.h"
#include "game/settings/BackgroundMusicSource.h"
#include "game/settings/SoundController.h"
#include "game/startup/UserData.h"

namespace settingstest {
namespace {

using game::SoundController;
using game::UserData;
using Clips = std::vector<std::string>;

class SoundControllerTest : public SettingsFixture {
protected:
    SoundController* sound = PlaceSoundController();
    // Both getters read the controller's reference anew at each call, so a test sees the source it
    // holds at that moment.
    engine::AudioSource* effects() { return sound->audioSource.Get(); }
    engine::AudioSource* music() { return sound->audioSourceMusic.Get(); }
};

TEST_F(SoundControllerTest, EffectIndexPicksItsClipAndOutOfRangePlaysNothing) {
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(SoundController::instance.Get(), sound);
    struct Case {
        int index;
        const char* clip;  // nullptr: nothing plays
    };
    // 9 and -1 lie just outside the playable range: index 8 still plays SfxWin, one further plays
    // nothing.
    const Case cases[] = {{0, "SfxClick"},      {1, "SfxCatched"},   {2, "SfxCarReached"}, {3, "SfxPickup"},
                          {4, "SfxElectrized"}, {6, "SfxLosePopup"}, {8, "SfxWin"},        {9, nullptr},
                          {100, nullptr},       {-1, nullptr}};
    for (const Case& c : cases) {
        audio().ClearCalls();
        sound->PlaySound(c.index);
        // The whole list is compared, so a second clip started by the same call would fail as well
        // as a wrong one.
        EXPECT_EQ(PlayedClips(), c.clip ? Clips{c.clip} : Clips{}) << "index " << c.index;
    }
}

TEST_F(SoundControllerTest, EffectsPlayOverEachOtherAndStopSoundEndsThem) {
    sound->PlaySound(8);
    sound->PlaySound(3);
    // The second effect is started without waiting for the first, and both starts are listed in
    // order. isPlaying speaks for the source as a whole, so StopSound must end both for it to turn
    // false.
    EXPECT_EQ(PlayedClips(), (Clips{"SfxWin", "SfxPickup"}));
    EXPECT_TRUE(effects()->isPlaying());
    sound->StopSound();
    EXPECT_FALSE(effects()->isPlaying());
}

TEST_F(SoundControllerTest, SoundOffSilencesEffectsAndClicksAtOnce) {
    engine::GameObject* root = engine::GameObject::Create("Buttons");
    auto* button = engine::GameObject::Create("Ok", root->transform())->AddComponent<engine::Button>();
    sound->AddSoundForButtons(root);

    // Assigning the stored switch is enough: the source is disabled at once, with no call on the
    // controller and no frame in between.
    UserData::soundOn = false;
    EXPECT_FALSE(effects()->enabled());
    sound->PlaySound(1);
    button->Press();
    EXPECT_TRUE(PlayedClips().empty());

    // The effect and click asked for while sound was off are not made up for later: the list holds
    // just the two new ones, in the order they were asked for.
    UserData::soundOn = true;
    button->Press();
    sound->PlaySound(1);
    EXPECT_EQ(PlayedClips(), (Clips{"SfxClick", "SfxCatched"}));
}

TEST_F(SoundControllerTest, SoundOffCutsAnEffectThatIsPlaying) {
    // The sound is already running here, so refusing new effects would not be enough; the switch
    // has to end this one.
    sound->PlaySound(8);
    UserData::soundOn = false;
    EXPECT_FALSE(effects()->isPlaying());
}

TEST_F(SoundControllerTest, ButtonRegisteredTwiceClicksOnceAndInactiveButtonsAreIncluded) {
    engine::GameObject* root = engine::GameObject::Create("Popup");
    auto* shown = engine::GameObject::Create("Shown", root->transform())->AddComponent<engine::Button>();
    engine::GameObject* hiddenObject = engine::GameObject::Create("Hidden", root->transform());
    auto* hidden = hiddenObject->AddComponent<engine::Button>();
    // Hidden before the buttons are registered, so it gets its click sound only if the search also
    // covers inactive children.
    hiddenObject->SetActive(false);

    sound->AddSoundForButtons(root);
    sound->AddSoundForButtons(root);
    sound->AddSoundForButton(shown);
    // The button has been offered three times, twice through its root and once directly, and must
    // still have one listener. More would play several clicks for one press.
    EXPECT_EQ(shown->onClick.listenerCount(), 1);

    shown->Press();
    EXPECT_EQ(PlayedClips(), Clips{"SfxClick"});

    audio().ClearCalls();
    hiddenObject->SetActive(true);
    hidden->Press();
    EXPECT_EQ(PlayedClips(), Clips{"SfxClick"});
}

TEST_F(SoundControllerTest, MusicOffDisablesTheSourceAndOnRestartsTheClipFromTheStart) {
    sound->PlayMusic();
    RunFor(5);
    ASSERT_TRUE(music()->isPlaying());
    // The limit is a little under the 5 seconds run, which leaves room for the frame steps.
    EXPECT_GT(music()->time(), 4.5f);

    UserData::musicOn = false;
    EXPECT_FALSE(music()->enabled());
    EXPECT_FALSE(music()->isPlaying());
    // Level starts while music is off choose the clip but play nothing.
    audio().ClearCalls();
    sound->PlayMusic();
    EXPECT_TRUE(PlayedClips().empty());
    // PlayMusic must not start a disabled source. The warning would show that it had tried, even
    // though nothing was heard.
    EXPECT_FALSE(log().Contains("Can not play a disabled audio source"));

    UserData::musicOn = true;
    EXPECT_TRUE(music()->enabled());
    EXPECT_TRUE(music()->isPlaying());
    // No frame has run since the switch was turned on, so the position is exactly zero. It would
    // be near 5 if the music had resumed where it was cut off.
    EXPECT_EQ(music()->time(), 0.0f);
    EXPECT_EQ(PlayedClips(), Clips{"MusicHome"});
    EXPECT_TRUE(music()->loop);
}

TEST_F(SoundControllerTest, MusicClipFollowsTheHomeScreen) {
    struct Case {
        const char* what;
        bool withManagerUI;
        bool homeShown;
        const char* clip;
    };
    // The order matters: the first case needs a run without ManagerUI, and once the second has
    // created it, it stays for the third.
    const Case cases[] = {{"no level UI", false, false, "MusicHome"},
                          {"home screen up", true, true, "MusicHome"},
                          {"playing", true, false, "MusicPlay"}};
    for (const Case& c : cases) {
        if (c.withManagerUI && !game::ManagerUI::instance)
            engine::Instantiate(engine::Resources::LoadPrefab("ManagerUI"));
        // Whether goHomeUI is active is what picks the clip; without a ManagerUI the home clip is
        // used.
        if (game::ManagerUI* ui = game::ManagerUI::Instance()) ui->goHomeUI->SetActive(c.homeShown);
        audio().ClearCalls();
        sound->PlayMusic();
        EXPECT_EQ(PlayedClips(), Clips{c.clip}) << c.what;
        EXPECT_EQ(music()->clip->name(), c.clip) << c.what;
    }
}

// Unlike the switch, StopMusic leaves the source enabled and the saved setting on, so a later
// PlayMusic can be heard.
TEST_F(SoundControllerTest, StopMusicStopsWithoutSwitchingMusicOff) {
    sound->PlayMusic();
    sound->StopMusic();
    EXPECT_FALSE(music()->isPlaying());
    EXPECT_TRUE(music()->enabled());
    EXPECT_TRUE(UserData::musicOn);
}

TEST_F(SoundControllerTest, ShortMusicListIsReportedAndPlaysNothing) {
    // Keeps index 0, the home clip, and drops index 1. With the home screen hidden below,
    // PlayMusic asks for 1 and finds a list of one.
    sound->listMusics.resize(1);
    engine::Instantiate(engine::Resources::LoadPrefab("ManagerUI"));
    game::ManagerUI::Instance()->goHomeUI->SetActive(false);
    sound->PlayMusic();
    EXPECT_TRUE(PlayedClips().empty());
    EXPECT_TRUE(
        log().Contains("SoundController: no music clip 1 on 'SoundController(Clone)' (listMusics has 1)"));
}

// A controller without its own music source uses the background music source's, in whichever
// order the two appear.
TEST(BackgroundMusicSourceTest, ControllerFindsTheMusicSourceEitherWayRound) {
    for (bool musicSourceFirst : {true, false}) {
        SCOPED_TRACE(musicSourceFirst ? "music source first" : "controller first");
        // Each pass gets a runtime of its own, so the objects of the first order can't help the
        // second.
        engine::Runtime run(OfflineOptions());
        // Off before either object is made, so the source has to come up disabled in both orders,
        // and nothing plays until the switch is turned on below.
        UserData::musicOn = false;
        auto makeMusicSource = [] {
            engine::GameObject* go = engine::GameObject::Create("BackgroundMusic");
            // Kept inactive while it is put together, so that it comes alive with both components
            // and with playOnAwake already false.
            go->SetActive(false);
            go->AddComponent<engine::AudioSource>()->playOnAwake = false;
            go->AddComponent<game::BackgroundMusicSource>();
            go->SetActive(true);
            return go->GetComponent<engine::AudioSource>();
        };
        auto makeController = [] {
            engine::GameObject* go = engine::GameObject::Create("SoundController");
            go->SetActive(false);
            auto* controller = go->AddComponent<SoundController>();
            // Index 0 is the home clip and 1 the playing one. This run has no level UI, so "home"
            // is the clip expected at the end.
            controller->listMusics = {engine::AudioClip::Tone("home", 200, 10),
                                      engine::AudioClip::Tone("play", 300, 10)};
            go->SetActive(true);
            return controller;
        };
        engine::AudioSource* music = nullptr;
        SoundController* controller = nullptr;
        if (musicSourceFirst) {
            music = makeMusicSource();
            controller = makeController();
        } else {
            controller = makeController();
            music = makeMusicSource();
        }
        EXPECT_FALSE(music->enabled());
        EXPECT_EQ(controller->audioSourceMusic.Get(), music);

        // The test never calls PlayMusic here: turning the switch on must itself start the source,
        // with the clip from the controller's list.
        UserData::musicOn = true;
        EXPECT_TRUE(music->enabled());
        EXPECT_TRUE(music->isPlaying());
        EXPECT_EQ(music->clip->name(), "home");
    }
}

// ---- one per run -------------------------------------------------------------------------------

class SoundControllerSceneTest : public SettingsFixture {
protected:
    SoundControllerSceneTest() {
        // Two levels that each place the controller, as the level scenes do.
        for (const char* name : {"SoundLevelA", "SoundLevelB"})
            engine::SceneManager::RegisterSceneBuilder(name, [] { PlaceSoundController(); });
    }
    static int LiveControllers() {
        int count = 0;
        // Passing true counts inactive controllers too, so a copy that was merely switched off
        // would still be noticed. Those pending destruction are left out, as they are on their
        // way.
        for (SoundController* s : engine::FindObjectsOfType<SoundController>(true))
            if (!s->gameObject()->IsPendingDestroy()) ++count;
        return count;
    }
};

TEST_F(SoundControllerSceneTest, FirstControllerOutlivesSceneLoadsAndLaterCopiesGo) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("SoundLevelA"));
    Step();
    // Kept as a plain pointer to compare after the next load: the instance must be this same
    // object, not a new one in its place.
    SoundController* first = SoundController::instance.Get();
    ASSERT_NE(first, nullptr);
    first->PlayMusic();
    RunFor(2);

    ASSERT_TRUE(engine::SceneManager::LoadScene("SoundLevelB"));
    Step();
    Step();
    EXPECT_EQ(SoundController::instance.Get(), first);
    EXPECT_EQ(LiveControllers(), 1);
    // The music source has its own single instance, which must still be the one the surviving
    // controller plays through, not that of the copy.
    EXPECT_EQ(game::BackgroundMusicSource::instance->audioSource(), first->audioSourceMusic.Get());
    // The music went on through the load: one start, now more than 2 s in.
    EXPECT_EQ(PlayedClips(), Clips{"MusicHome"});
    EXPECT_GT(first->audioSourceMusic->time(), 2.0f);
    // The call works on root objects, so this message would mean that it was made on a child,
    // which would not survive the load.
    EXPECT_FALSE(log().Contains("DontDestroyOnLoad only works for root GameObjects"));
}

TEST_F(SoundControllerSceneTest, SavedSwitchesApplyWhenTheControllerFirstAppears) {
    // Both switches are set before a controller exists to hear of the change, so it has to read
    // them when it appears. The two play calls then confirm that nothing is heard.
    UserData::soundOn = false;
    UserData::musicOn = false;
    ASSERT_TRUE(engine::SceneManager::LoadScene("SoundLevelA"));
    Step();
    SoundController* sound = SoundController::instance.Get();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->audioSource->enabled());
    EXPECT_FALSE(sound->audioSourceMusic->enabled());
    sound->PlaySound(0);
    sound->PlayMusic();
    EXPECT_TRUE(PlayedClips().empty());
}

}  // namespace
}  // namespace settingstest
