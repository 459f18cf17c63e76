/*
 * Exercises the Android device calls as the desktop runtime answers them: a lasting device id,
 * vibration, the API level and permission requests. The static bridge calls work on the runtime
 * the fixture keeps alive, while the id tests also build devices directly on a data folder to
 * imitate a later run. A permission request only leaves its callbacks waiting; Step() runs the
 * frame that delivers the answer, which the fixture collects in order for the test to compare.
 */
#include "engine/platform/AndroidBridge.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/PlayerPrefs.h"
#include "support/RuntimeFixture.h"

namespace {

using engine::AndroidBridge;
using engine::DesktopAndroidDevice;
using engine::PermissionCallbacks;
namespace fs = std::filesystem;

constexpr const char* kNotifications = "android.permission.POST_NOTIFICATIONS";

class AndroidBridgeTest : public testsupport::RuntimeFixture {
protected:
    // Records the answers a request gets.
    PermissionCallbacks Recorder() {
        // The granted callback comes first, then the denied one. Both capture the fixture and
        // append to one list, so answers from earlier requests in a test stay in it and later
        // indexes count on from them.
        return {[this](const std::string& name) { answers.push_back("granted " + name); },
                [this](const std::string& name) { answers.push_back("denied " + name); }};
    }
    std::vector<std::string> answers;
};

TEST_F(AndroidBridgeTest, SecureIdIsMadeOncePerDataFolderAndKeptOutsideThePrefs) {
    const std::string id = AndroidBridge::secureAndroidId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(AndroidBridge::secureAndroidId(), id);
    EXPECT_TRUE(engine::PlayerPrefs::Entries().empty());

    // A later run on the same folder, even after the prefs are cleared, sees the same id.
    engine::PlayerPrefs::DeleteAll();
    // A new device has nothing in memory, so an equal id must have come from the data folder.
    DesktopAndroidDevice sameFolder(runtime().dataDir(), runtime().mainThreadQueue());
    EXPECT_EQ(sameFolder.secureAndroidId(), id);
    DesktopAndroidDevice otherFolder(runtime().dataDir() / "other", runtime().mainThreadQueue());
    EXPECT_NE(otherFolder.secureAndroidId(), id);
}

TEST_F(AndroidBridgeTest, UnreadableIdFileIsReplacedWithAWarning) {
    // The bad file has to be in place before this test first asks for the id. The second device
    // below then shows that the replacement was saved and not just returned.
    std::ofstream(runtime().dataDir() / "android_id") << "not an id";
    const std::string id = AndroidBridge::secureAndroidId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_TRUE(log().Contains((runtime().dataDir() / "android_id").string()));
    DesktopAndroidDevice again(runtime().dataDir(), runtime().mainThreadQueue());
    EXPECT_EQ(again.secureAndroidId(), id);
}

TEST_F(AndroidBridgeTest, VibrationIsLoggedCountedAndPassedToTheHandler) {
    std::vector<long> rumbles;
    // The handler holds a reference to a local list, so it must not be called after this test
    // returns.
    AndroidBridge::SetVibrationHandler([&](long ms) { rumbles.push_back(ms); });
    AndroidBridge::Vibrate(50);
    AndroidBridge::Vibrate(300);
    EXPECT_EQ(AndroidBridge::vibrationCount(), 2);
    EXPECT_TRUE(log().Contains("[Vibration] 50 ms"));
    EXPECT_TRUE(log().Contains("[Vibration] 300 ms"));
    EXPECT_EQ(rumbles, (std::vector<long>{50, 300}));
}

TEST_F(AndroidBridgeTest, PermissionIsAnsweredNextFrameAsThePolicySays) {
    EXPECT_EQ(AndroidBridge::apiLevel(), 34);
    AndroidBridge::SetApiLevel(32);
    EXPECT_EQ(AndroidBridge::apiLevel(), 32);

    AndroidBridge::SetPermissionPolicy([](const std::string&) { return false; });
    AndroidBridge::RequestPermission(kNotifications, Recorder());
    EXPECT_TRUE(answers.empty()) << "answers come on a later frame, never inside the request";
    Step();
    EXPECT_EQ(answers, (std::vector<std::string>{std::string("denied ") + kNotifications}));
    EXPECT_FALSE(AndroidBridge::HasPermission(kNotifications));

    // An earlier denial does not stick: the same permission is asked for again and the new policy
    // decides.
    AndroidBridge::SetPermissionPolicy([](const std::string& name) { return name == kNotifications; });
    AndroidBridge::RequestPermission(kNotifications, Recorder());
    AndroidBridge::RequestPermission("android.permission.CAMERA", Recorder());
    // Even with a policy that agrees, the permission is not held until the frame has run.
    EXPECT_FALSE(AndroidBridge::HasPermission(kNotifications));
    Step();
    // One denial from the first request plus the two new answers, delivered in the order of the
    // requests.
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[1], std::string("granted ") + kNotifications);
    EXPECT_EQ(answers[2], "denied android.permission.CAMERA");
    EXPECT_TRUE(AndroidBridge::HasPermission(kNotifications));

    // Once held, a permission is granted again without asking.
    AndroidBridge::SetPermissionPolicy([](const std::string&) { return false; });
    // The policy now refuses everything, so a granted answer can only come from the permission
    // already held.
    AndroidBridge::RequestPermission(kNotifications, Recorder());
    Step();
    EXPECT_EQ(answers.back(), std::string("granted ") + kNotifications);
}

}  // namespace
