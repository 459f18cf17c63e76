// The configuration store: merge order and duplicate keys, typed parsing, "fetch done" once,
// overrides after the merge, and the internet check against a local HTTP server.

#include <chrono>
#include <thread>

#include "FirebaseTestSupport.h"
#include "support/TestHttpServer.h"
#include "toolkit/common/OrbCommonConfig.h"
#include "toolkit/firebase/OrbFirebase.h"
#include "toolkit/firebase/OrbRemoteConfig.h"

namespace firebasetest {
namespace {

using OrbToolKit::CustomRemoteConfig;
using OrbToolKit::OrbFirebase;
using OrbToolKit::OrbRemoteConfig;

// Drives the remote configuration store through a running Runtime. A test initializes the toolkit,
// may register overrides, then steps past the merge, which joins overrides and settings entries
// into the one list that the typed getters read. The order matters: an override has to be
// registered before the merge to reach that list. Both lists hang on the store as optionals, so
// some tests fill or replace them directly to give the getters exact texts. The internet check
// runs as a coroutine on the same store and answers through a callback, against a local server
// with prepared responses.
class RemoteConfigTest : public FirebaseFixture {
protected:
    // Initialize and run up to just before the merge, so overrides can still be registered.
    OrbRemoteConfig& BeforeMerge() {
        Initialize();
        OrbRemoteConfig* store = OrbRemoteConfig::Instance();
        EXPECT_NE(store, nullptr);
        return *store;
    }
    // Steps 2.1 s of Runtime time after Initialize, by which point the merge has run and
    // IsFetchDone is set. Tests that need merged values start here; those that register overrides
    // first use BeforeMerge() and step themselves.
    OrbRemoteConfig& Merged() {
        OrbRemoteConfig& store = BeforeMerge();
        RunFor(2.1);
        EXPECT_TRUE(store.IsFetchDone);
        return store;
    }
    // Flattens the list into pairs so that one comparison covers keys, values and order. The
    // optional is dereferenced, so it has to hold a list: call this after the merge.
    std::vector<std::pair<std::string, std::string>> MergedPairs(const OrbRemoteConfig& store) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const CustomRemoteConfig& entry : *store.customRemoteConfigs)
            pairs.emplace_back(entry.key, entry.value);
        return pairs;
    }
};

TEST_F(RemoteConfigTest, OverridesComeFirstAndTheFirstEntryOfAKeyWins) {
    // Key b will collide with an override and key c collides within the settings themselves, so
    // both sources of duplicates are covered. The fields are set before Restart(), so the run
    // under test begins with them in place.
    SetSettingsFields({{"CustomRemoteConfigs",
                        {{{"key", "b"}, {"value", "20"}},
                         {{"key", "c"}, {"value", "30"}},
                         {{"key", "c"}, {"value", "31"}}}}});
    Restart();
    OrbRemoteConfig& store = BeforeMerge();
    EXPECT_TRUE(store.SetRuntimeCustomConfig("a", "1"));
    EXPECT_TRUE(store.SetRuntimeCustomConfig("b", "2"));
    // The second "a" is refused at registration, so the value 1 stays, as the merged list below
    // confirms.
    EXPECT_FALSE(store.SetRuntimeCustomConfig("a", "3"));
    EXPECT_TRUE(log().Contains("<color=white>ERROR: Set Runtime Remote Config Duplicate Key a</color>"));
    RunFor(2.1);
    // The overrides a=1 and b=2 go in first. Of the settings entries, b=20 is dropped because b is
    // taken, c=30 is added, and c=31 is dropped because c is now taken as well.
    EXPECT_EQ(MergedPairs(store),
              (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}, {"c", "30"}}));
    EXPECT_TRUE(log().Contains("<color=white>ERROR: Editor Remote Config Duplicate Key b</color>"));
    EXPECT_TRUE(log().Contains("<color=white>ERROR: Editor Remote Config Duplicate Key c</color>"));

    // An override list holding a key twice (filled directly) keeps the first.
    store.runtimeCustomRemoteConfigs->push_back({"b", "9"});
    // Merges again at once, without stepping the Runtime. The overrides are now a=1, b=2, b=9, and
    // the last of them is dropped.
    store.Initialize();
    EXPECT_TRUE(log().Contains("<color=white>ERROR: Runtime Remote Config Duplicate Key b</color>"));
    EXPECT_EQ(store.GetIntCustomConfig("b"), 2);
}

TEST_F(RemoteConfigTest, AnOverrideBeforeTheMergeWinsOneAfterItDoesNot) {
    OrbRemoteConfig& store = BeforeMerge();
    ASSERT_TRUE(store.SetRuntimeCustomConfig("level_start_replay", "30"));
    RunFor(2.1);
    EXPECT_EQ(store.GetIntCustomConfig("level_start_replay"), 30);
    EXPECT_TRUE(log().Contains("ERROR: Editor Remote Config Duplicate Key level_start_replay"));

    Restart();
    OrbRemoteConfig& later = Merged();
    // The call still returns true, since the key is new to the override list, but the merged list
    // is already built. The getter therefore answers 40 from the settings and not 30.
    EXPECT_TRUE(later.SetRuntimeCustomConfig("level_start_replay", "30"));
    EXPECT_EQ(later.GetIntCustomConfig("level_start_replay"), 40);
}

TEST_F(RemoteConfigTest, AnEmptyKeyIsRefused) {
    OrbRemoteConfig& store = BeforeMerge();
    EXPECT_FALSE(store.SetRuntimeCustomConfig("", "x"));
    EXPECT_TRUE(log().Contains("[ERROR] Set Runtime Remote Config Key is Null Or Empty"));
    // A refused key does not even create the override list; the optional stays unset.
    EXPECT_FALSE(store.runtimeCustomRemoteConfigs.has_value());
}

TEST_F(RemoteConfigTest, TypedGettersParseTheTextOnEveryRead) {
    OrbRemoteConfig& store = Merged();
    // Replaces the merged list so that the getters meet exactly these texts, whatever the settings
    // hold.
    store.customRemoteConfigs = std::vector<CustomRemoteConfig>{
        {"t1", "true"},        {"t2", "TRUE"}, {"f", "False"}, {"i", " 42 "},         {"neg", "-7"},
        {"big", "9000000000"}, {"d", "3.25"},  {"e", "1e3"},   {"s", "  keep as is "}};
    EXPECT_TRUE(store.GetBoolCustomConfig("t1"));
    EXPECT_TRUE(store.GetBoolCustomConfig("t2"));
    EXPECT_FALSE(store.GetBoolCustomConfig("f"));
    // Blanks around a number are accepted when it is parsed, while the string getter below returns
    // the same text with its blanks intact.
    EXPECT_EQ(store.GetIntCustomConfig("i"), 42);
    EXPECT_EQ(store.GetIntCustomConfig("neg"), -7);
    // 9000000000 is above the 32-bit limit of 2147483647, so it needs the long getter.
    EXPECT_EQ(store.GetLongCustomConfig("big"), 9000000000LL);
    // 3.25 has an exact binary form, so an exact comparison works for both double and float.
    EXPECT_EQ(store.GetDoubleCustomConfig("d"), 3.25);
    EXPECT_EQ(store.GetFloatCustomConfig("d"), 3.25f);
    EXPECT_EQ(store.GetDoubleCustomConfig("e"), 1000.0);
    EXPECT_EQ(store.GetStringCustomConfig("s"), "  keep as is ");
    EXPECT_EQ(store.GetStringCustomConfig("i"), " 42 ");

    store.customRemoteConfigs->front().value = "false";
    EXPECT_FALSE(store.GetBoolCustomConfig("t1")) << "nothing is cached";
}

TEST_F(RemoteConfigTest, AValueThatDoesNotParseGivesZeroAndAnErrorNamingKeyAndText) {
    OrbRemoteConfig& store = Merged();
    store.EnableDebug = false;  // the error is written whatever the debug switch says
    // Each text fails for its own reason: "1" is not accepted as a bool, "1,5x" is no number, and
    // 9000000000 would fit a long but not an int, where it gives 0 and not a cut-off value.
    store.customRemoteConfigs = std::vector<CustomRemoteConfig>{
        {"count", "abc"}, {"flag", "1"}, {"ratio", "1,5x"}, {"huge", "9000000000"}};
    struct BadCase {
        std::function<bool()> isZero;
        std::string key;
        std::string text;
    };
    // The getters differ in return type, so each case wraps its own comparison in a lambda. The
    // reads happen when the loop calls it, between the two looks at the log.
    const std::vector<BadCase> cases = {
        {[&] { return store.GetIntCustomConfig("count") == 0; }, "count", "abc"},
        {[&] { return store.GetLongCustomConfig("count") == 0; }, "count", "abc"},
        {[&] { return store.GetBoolCustomConfig("flag") == false; }, "flag", "1"},
        {[&] { return store.GetDoubleCustomConfig("ratio") == 0.0; }, "ratio", "1,5x"},
        {[&] { return store.GetFloatCustomConfig("ratio") == 0.0f; }, "ratio", "1,5x"},
        {[&] { return store.GetIntCustomConfig("huge") == 0; }, "huge", "9000000000"},
    };
    for (const BadCase& c : cases) {
        const size_t from = log().Captured().size();
        EXPECT_TRUE(c.isZero()) << c.key;
        // Exactly one new line is required, and the ASSERT stops the test otherwise, so back()
        // below is sure to be the line this read wrote.
        ASSERT_EQ(log().Captured().size(), from + 1) << c.key;
        const engine::LogLine& line = log().Captured().back();
        EXPECT_EQ(line.type, engine::LogType::Error);
        EXPECT_NE(line.text.find("\"" + c.key + "\""), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("\"" + c.text + "\""), std::string::npos) << line.text;
    }
}

TEST_F(RemoteConfigTest, AMissingKeyGivesTheZeroValueSilently) {
    OrbRemoteConfig& store = Merged();
    // Taken after the merge, so the lines logged while starting up do not count. Unlike a text
    // that does not parse, a missing key must add no line.
    const size_t from = log().Captured().size();
    EXPECT_EQ(store.GetIntCustomConfig("nope"), 0);
    EXPECT_EQ(store.GetLongCustomConfig("nope"), 0);
    EXPECT_EQ(store.GetDoubleCustomConfig("nope"), 0.0);
    EXPECT_EQ(store.GetFloatCustomConfig("nope"), 0.0f);
    EXPECT_EQ(store.GetStringCustomConfig("nope"), "");
    EXPECT_FALSE(store.GetBoolCustomConfig("nope"));
    EXPECT_EQ(LinesSince(from), std::vector<std::string>{});
}

TEST_F(RemoteConfigTest, TheGameKeysOfTheSettingsAsset) {
    OrbRemoteConfig& store = Merged();
    EXPECT_TRUE(store.GetBoolCustomConfig("use_popup_age"));
    EXPECT_FLOAT_EQ(store.GetFloatCustomConfig("time_show_load_item_trail"), 2.5f);
    // The value is a JSON array, but the string getter hands it over as plain text without
    // interpreting it.
    EXPECT_EQ(store.GetStringCustomConfig("level_config"), R"(["Level1","Level2"])");
    EXPECT_TRUE(store.NotificationPermissionsAndroid);
}

TEST_F(RemoteConfigTest, GettersBeforeTheMergeSaySoAndAnswerZero) {
    OrbRemoteConfig& store = BeforeMerge();
    // The same key reads 40 once merged, so this 0 comes from asking too early, which the log line
    // tells apart from a missing key.
    EXPECT_EQ(store.GetIntCustomConfig("level_start_replay"), 0);
    EXPECT_TRUE(
        log().Contains("GetIntCustomConfig(\"level_start_replay\") before the configuration was merged"));
}

TEST_F(RemoteConfigTest, FetchDoneIsDeclaredOnce) {
    OrbRemoteConfig& store = Merged();
    int raised = 0;
    // Subscribed after Merged() has already declared the fetch done, so a count above 0 could come
    // only from the two calls below. The single "Fetch Done" line is the one from the merge.
    OrbFirebase::Instance().OnRemoteFetchDoneEvent.Subscribe([&] { ++raised; });
    store.SetFetchDone();
    store.InitializeRemote();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(log().Count("Fetch Done"), 1);
}

TEST_F(RemoteConfigTest, DebugOffHidesTheDuplicateLines) {
    SetSettingsFields({{"debugMode", false}});
    Restart();
    OrbRemoteConfig& store = BeforeMerge();
    store.SetRuntimeCustomConfig("level_start_replay", "30");
    // Two duplicates arise here: this second override, and later the settings entry for the same
    // key. Neither is logged with debugMode off, yet the first value, 30, still wins.
    store.SetRuntimeCustomConfig("level_start_replay", "31");
    RunFor(2.1);
    EXPECT_FALSE(log().Contains("Duplicate Key"));
    EXPECT_EQ(store.GetIntCustomConfig("level_start_replay"), 30);
}

class InternetCheckTest : public RemoteConfigTest {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no check runs against a
        // server that did not start.
        ASSERT_TRUE(server.Start());
        server.SetResponse("/ok", {200, "fine"});
        server.SetResponse("/broken", {500, "oops"});
        server.SetResponse("/slow", {200, "late", 8.0});
    }

    // Runs the check against `path` and steps the Runtime (sleeping a little between frames, since
    // the request runs on the real network clock) until it answers.
    std::optional<bool> Check(const std::string& path, double& seconds) {
        OrbRemoteConfig& store = Merged();
        // After the common service has read its settings (which name the public address).
        OrbToolKit::OrbCommonConfig::DomainsCheckInternet = {server.Url(path)};
        std::optional<bool> answer;
        store.StartCoroutine(store.CheckInternetConnection([&](bool ok) { answer = ok; }));
        const auto start = std::chrono::steady_clock::now();
        // Gives up after 15 s of real time. The optional is then still empty, which equals neither
        // true nor false, so a check that never answers fails the test and does not hang it.
        while (!answer && std::chrono::steady_clock::now() - start < std::chrono::seconds(15)) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return answer;
    }

    testsupport::TestHttpServer server;
};

TEST_F(InternetCheckTest, ASuccessfulAnswerMeansInternet) {
    double seconds = 0;
    EXPECT_EQ(Check("/ok", seconds), std::optional<bool>(true));
    EXPECT_EQ(server.RequestCount("/ok"), 1);
}

TEST_F(InternetCheckTest, AServerErrorMeansNoInternet) {
    double seconds = 0;
    EXPECT_EQ(Check("/broken", seconds), std::optional<bool>(false));
}

TEST_F(InternetCheckTest, ASilentServerTimesOutAfterFiveSeconds) {
    double seconds = 0;
    // The clock in Check() starts just after the coroutine does, so the measured time can fall
    // slightly short of 5 s; hence the limit of 4.5. The lower limit also rules out a "false" that
    // came from a quick connection error.
    EXPECT_EQ(Check("/slow", seconds), std::optional<bool>(false));
    // The server would have answered 200 after 8 s: "false" means the 5 s time-out ended it.
    EXPECT_GE(seconds, 4.5) << "the request was given its 5 s";
}

}  // namespace
}  // namespace firebasetest
