/*
 * Checks which addresses the engine agrees to open, what the application facade reports about
 * itself, and how network reachability is decided. The facade tests run inside RuntimeFixture and
 * read back its log and data folder, while the UrlOpener and ReachabilityMonitor tests build their
 * object directly. The last test puts its own xdg-open on PATH, which is state of the whole
 * process, so it has to put the old value back.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/Time.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/UrlOpener.h"
#include "support/RuntimeFixture.h"

namespace {

using engine::NetworkReachability;
using engine::ReachabilityMonitor;
using engine::UrlOpener;
namespace fs = std::filesystem;

TEST(UrlOpenerTest, OnlyWebAndStoreLinksAreOpenedAndStoreLinksBecomeTheStoreWebPage) {
    struct Case {
        std::string url;
        std::optional<std::string> desktop;
    };
    const Case cases[] = {
        {"https://example.com/privacy", "https://example.com/privacy"},
        {"http://example.com/terms?lang=en", "http://example.com/terms?lang=en"},
        {"HTTPS://EXAMPLE.COM/", "HTTPS://EXAMPLE.COM/"},
        {"market://details?id=com.catgetaway.game",
         "https://play.google.com/store/apps/details?id=com.catgetaway.game"},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"intent://scan/#Intent;scheme=zxing;end", std::nullopt},
        {"mailto:support@example.com", std::nullopt},
        {"", std::nullopt},
        {"example.com", std::nullopt},
        {"https://", std::nullopt},
        {"market://", std::nullopt},
        {"https://example.com/a b", std::nullopt},
        {"https://example.com/\n--help", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string why;
        EXPECT_EQ(UrlOpener::DesktopAddress(c.url, &why), c.desktop);
        EXPECT_EQ(why.empty(), c.desktop.has_value()) << why;
    }
}

class ApplicationTest : public testsupport::RuntimeFixture {};

TEST_F(ApplicationTest, OpenUrlRecordsAndLogsAcceptedLinksAndWarnsAboutOthers) {
    const std::string storeLink = "market://details?id=" + engine::Application::identifier();
    engine::Application::OpenURL(storeLink);
    engine::Application::OpenURL("https://example.com/privacy");
    engine::Application::OpenURL("file:///etc/passwd");

    // Accepted links are recorded in call order and as the caller wrote them; the web page that
    // the store link turns into shows in the log instead.
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{storeLink, "https://example.com/privacy"}));
    EXPECT_TRUE(log().Contains("https://play.google.com/store/apps/details?id=com.catgetaway.game"));
    int warnings = 0;
    for (const auto& line : log().Captured()) {
        if (line.type != engine::LogType::Warning) continue;
        ++warnings;
        EXPECT_NE(line.text.find("file:///etc/passwd"), std::string::npos) << line.text;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(ApplicationTest, DescribesTheDesktopBuild) {
    EXPECT_EQ(engine::Application::identifier(), "com.catgetaway.game");
    EXPECT_EQ(engine::Application::version(), "0.1.0");
    EXPECT_NE(engine::Application::platform(), engine::RuntimePlatform::Android);
    EXPECT_FALSE(engine::Application::isMobilePlatform());
    EXPECT_FALSE(engine::Application::isEditor());
    EXPECT_EQ(fs::path(engine::Application::persistentDataPath()), runtime().dataDir());
    // Application and Time share one setting, so a rate set through the facade must be readable
    // from both.
    engine::Application::SetTargetFrameRate(60);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST_F(ApplicationTest, ReachabilityOverrideWinsUntilCleared) {
    engine::Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(engine::Application::internetReachability(), NetworkReachability::NotReachable);
    engine::Application::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(engine::Application::internetReachability(),
              NetworkReachability::ReachableViaCarrierDataNetwork);
    // nullopt removes the override, unlike NotReachable, which is itself an override. The answer
    // must then agree with a direct probe of this machine, whatever that finds.
    engine::Application::SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(engine::Application::internetReachability(), engine::ProbeNetworkInterfaces());
}

TEST(ReachabilityMonitorTest, ForcedOfflineOverrideAndMachineStateInThatOrder) {
    // Counted through a reference, so the test can tell a remembered answer from a new listing of
    // the interfaces.
    int probes = 0;
    auto probe = [&] {
        ++probes;
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    };
    ReachabilityMonitor machine(false, probe);
    EXPECT_EQ(machine.Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(machine.Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(probes, 1) << "the interfaces are listed at most about once a second";
    EXPECT_FALSE(machine.IsForcedOffline());
    machine.SetOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(machine.Current(), NetworkReachability::NotReachable);
    EXPECT_TRUE(machine.IsForcedOffline());

    // With true the monitor is offline for good: the override below asks for a local network and
    // is ignored. An override in turn beats the probe, as the first monitor showed.
    ReachabilityMonitor offline(true, probe);
    offline.SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(offline.Current(), NetworkReachability::NotReachable);
    EXPECT_TRUE(offline.IsForcedOffline());
}

// In windowed runs the link goes to xdg-open as one argument, never through a shell: a stand-in
// xdg-open on PATH records what it was given.
TEST(UrlOpenerTest, WindowedRunHandsTheLinkToXdgOpenAsOneArgument) {
    const fs::path folder = fs::temp_directory_path() / ("catgetaway-xdg-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path record = folder / "argv.txt";
    const fs::path sentinel = folder / "shell-ran";
    {
        std::ofstream script(folder / "xdg-open");
        // One argument gives the two lines "1" and the link. They are written under a .tmp name
        // and then renamed, so the record appears only when complete and the polling loop below
        // cannot read half of it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << record.string() << ".tmp\"\nmv \""
               << record.string() << ".tmp\" \"" << record.string() << "\"\n";
    }
    // A PATH search runs only executable files, and ofstream does not set that permission.
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The folder goes in front of the old value so that this xdg-open is found before an installed
    // one.
    setenv("PATH", (folder.string() + ":" + oldPath).c_str(), 1);

    // Shell syntax that would create the sentinel if anything interpreted it.
    const std::string url = "https://example.com/?q=$(touch${IFS}" + sentinel.string() + ")&x=`id`;y=1|z";
    UrlOpener opener(true);
    EXPECT_TRUE(opener.Open(url));
    setenv("PATH", oldPath.c_str(), 1);

    // The script runs in a process of its own and may finish after Open has returned, so its
    // record is polled for; the 20 s only bound a hang.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(record) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    // A shell expanding the link would have run touch and created this file. ${IFS} takes the
    // place of the blank, which an accepted address may not contain.
    EXPECT_FALSE(fs::exists(sentinel));
    fs::remove_all(folder);
}

}  // namespace
