// Sessions and active days across starts of the app, with the wall clock set by the test; the
// saved record's form; damaged records; saving on pause and quit.

#include "FirebaseTestSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "toolkit/firebase/OrbFirebase.h"
#include "toolkit/firebase/UserActiveData.h"

namespace firebasetest {
namespace {

using OrbToolKit::OrbFirebase;

// Replays starts of the app at chosen local times and checks how sessions and active days are
// counted. The record lives as JSON text in PlayerPrefs and survives Restart(), while Initialize()
// reads it, counts the start and writes it back. Tests therefore compare two things: the counts in
// memory on OrbFirebase and the saved text. Between starts the two can differ until a pause or a
// quit saves the record again.
class UserActivityTest : public FirebaseFixture {
protected:
    // One start of the app at `localNow`.
    OrbFirebase& StartAt(const std::string& localNow) {
        // Restart has to come first, so that Initialize reads the record from storage and not from
        // an object of the previous start. Callers take the returned reference anew for each
        // start.
        Restart();
        Initialize(localNow);
        return OrbFirebase::Instance();
    }
    static std::string Saved() { return engine::PlayerPrefs::GetString("OrbFirebaseUserActive", "<none>"); }
};

TEST_F(UserActivityTest, TheFirstStartIsSessionOneOnDayZero) {
    OrbFirebase& firebase = StartAt("2024-05-02T10:00:00+07:00");
    EXPECT_EQ(firebase.userActiveData.UserActiveSession, 1);
    EXPECT_EQ(firebase.userActiveData.UserActiveDay, 0);
    EXPECT_TRUE(firebase.IsUserFirstOpen);
    // The first start counts as a day change although UserActiveDay stays 0, because the install
    // day is day zero.
    EXPECT_TRUE(firebase.IsUserActiveDayChange);
    // The record is already saved by Initialize, without a pause or quit. The time 10:00 is cut to
    // local midnight and the +07:00 offset is kept.
    EXPECT_EQ(
        Saved(),
        R"({"UserActiveSession":1,"UserActiveDay":0,"LastActiveDateTime":"2024-05-02T00:00:00+07:00"})");
}

TEST_F(UserActivityTest, LaterStartsCountSessionsAndAtMostOneDayEach) {
    struct Start {
        const char* localNow;
        int session;
        int day;
        bool dayChange;
    };
    const std::vector<Start> starts = {
        {"2024-05-02T10:00:00+07:00", 1, 0, true},   // install
        {"2024-05-02T23:59:00+07:00", 2, 0, false},  // same day
        {"2024-05-09T08:00:00+07:00", 3, 1, true},   // a week later counts one day
        {"2024-05-10T00:00:00+07:00", 4, 2, true},   // just after midnight
        {"2024-05-05T12:00:00+07:00", 5, 2, false},  // the clock set back
    };
    // Storage is not cleared between rounds, so each start builds on the record of the one before.
    // From 05-09 08:00 to 05-10 00:00 is only 16 hours, but the date differs, so the day count
    // goes from 1 to 2.
    for (const Start& s : starts) {
        OrbFirebase& firebase = StartAt(s.localNow);
        EXPECT_EQ(firebase.userActiveData.UserActiveSession, s.session) << s.localNow;
        EXPECT_EQ(firebase.userActiveData.UserActiveDay, s.day) << s.localNow;
        EXPECT_EQ(firebase.IsUserActiveDayChange, s.dayChange) << s.localNow;
        EXPECT_EQ(firebase.IsUserFirstOpen, s.session == 1) << s.localNow;
        // The stored date follows the clock even when it is set back: after the last start it is
        // 05-05, although 05-10 was stored before, and the day count stays 2.
        EXPECT_EQ(firebase.userActiveData.LastActiveDateTime, Local(s.localNow).Date()) << s.localNow;
    }
}

// A record that has reached the largest count stays there instead of wrapping to a negative one.
TEST_F(UserActivityTest, CountsAtTheLargestValueStayThere) {
    engine::PlayerPrefs::SetString(
        "OrbFirebaseUserActive",
        R"({"UserActiveSession":2147483647,"UserActiveDay":2147483647,"LastActiveDateTime":"2024-05-02T00:00:00+07:00"})");
    OrbFirebase& firebase = StartAt("2024-05-09T10:00:00+07:00");
    EXPECT_EQ(firebase.userActiveData.UserActiveSession, 2147483647);
    EXPECT_EQ(firebase.userActiveData.UserActiveDay, 2147483647);
    // 05-09 is a new day after 05-02, so both counters were due to grow. The flag still reports
    // the change although the count cannot.
    EXPECT_TRUE(firebase.IsUserActiveDayChange);
    EXPECT_FALSE(firebase.IsUserFirstOpen);
}

TEST_F(UserActivityTest, ADamagedRecordStartsAFreshOneWithAWarning) {
    // One bad field rejects the whole record. Among the cases are a count given as a string, a
    // missing UserActiveDay, a time without an offset and the impossible date 30 February; the
    // readable count of 3 in some of them is not carried over.
    const std::vector<std::string> damaged = {
        "not json at all",
        "[1, 2]",
        R"({"UserActiveSession":"3","UserActiveDay":1,"LastActiveDateTime":"2024-05-02T00:00:00+07:00"})",
        R"({"UserActiveSession":3,"LastActiveDateTime":"2024-05-02T00:00:00+07:00"})",
        // Out of range for the signed reading (2^64 - 1), which would wrap to -1.
        R"({"UserActiveSession":18446744073709551615,"UserActiveDay":1,"LastActiveDateTime":"2024-05-02T00:00:00+07:00"})",
        R"({"UserActiveSession":3,"UserActiveDay":1,"LastActiveDateTime":"2024-05-02T00:00:00"})",
        R"({"UserActiveSession":3,"UserActiveDay":1,"LastActiveDateTime":"2024-02-30T00:00:00+07:00"})",
    };
    for (const std::string& text : damaged) {
        engine::PlayerPrefs::SetString("OrbFirebaseUserActive", text);
        OrbFirebase& firebase = StartAt("2024-05-09T10:00:00+07:00");
        EXPECT_EQ(firebase.userActiveData.UserActiveSession, 1) << text;
        EXPECT_EQ(firebase.userActiveData.UserActiveDay, 0) << text;
        EXPECT_TRUE(firebase.IsUserFirstOpen) << text;
        bool warned = false;
        for (const engine::LogLine& line : log().Captured())
            warned |= line.type == engine::LogType::Warning &&
                      line.text.find("\"OrbFirebaseUserActive\" cannot be read") != std::string::npos &&
                      line.text.find("starting a fresh record") != std::string::npos;
        EXPECT_TRUE(warned) << text;
        // The damaged text has already been replaced by a good record, so the next start would
        // read this one.
        EXPECT_EQ(
            Saved(),
            R"({"UserActiveSession":1,"UserActiveDay":0,"LastActiveDateTime":"2024-05-09T00:00:00+07:00"})");
    }
}

TEST_F(UserActivityTest, TheRecordIsSavedOnPauseAndQuitButNotOnResume) {
    OrbFirebase& firebase = StartAt("2024-05-02T10:00:00+07:00");
    // Changed in memory only; storage still holds 1, so finding 42 there proves that the pause
    // wrote it.
    firebase.userActiveData.UserActiveSession = 42;
    runtime().SendApplicationPause(true);
    EXPECT_NE(Saved().find("\"UserActiveSession\":42"), std::string::npos) << Saved();

    // A resume must leave 42 in storage; the new value 43 gets there only with the quit below.
    firebase.userActiveData.UserActiveSession = 43;
    runtime().SendApplicationPause(false);
    EXPECT_NE(Saved().find("\"UserActiveSession\":42"), std::string::npos) << Saved();

    runtime().Quit();
    EXPECT_NE(Saved().find("\"UserActiveSession\":43"), std::string::npos) << Saved();
}

TEST_F(UserActivityTest, PausingBeforeInitializeKeepsTheSavedRecord) {
    StartAt("2024-05-02T10:00:00+07:00");
    const std::string saved = Saved();
    Restart();
    OrbFirebase::Instance();  // the object exists, the record is not read yet
    // The counts in memory are not the user's yet at this moment. Saving them on this pause would
    // overwrite the real record with an empty one.
    runtime().SendApplicationPause(true);
    EXPECT_EQ(Saved(), saved);
}

TEST_F(UserActivityTest, TheRecordRoundTripsThroughItsJson) {
    OrbToolKit::UserActiveData data;
    data.UserActiveSession = 12;
    data.UserActiveDay = 3;
    // The odd offset shows that the local form is kept: converted to UTC, this moment would read
    // 05:30 and the text comparison below would fail.
    data.LastActiveDateTime = Local("2024-12-31T00:00:00-05:30");
    std::string error;
    const std::optional<OrbToolKit::UserActiveData> back =
        OrbToolKit::UserActiveData::FromJson(data.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->UserActiveSession, 12);
    EXPECT_EQ(back->UserActiveDay, 3);
    EXPECT_EQ(back->LastActiveDateTime.ToIso8601(), "2024-12-31T00:00:00-05:30");
    // A fresh record (never started) reads back as never started.
    const auto fresh = OrbToolKit::UserActiveData::FromJson(OrbToolKit::UserActiveData{}.ToJson(), error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_EQ(fresh->LastActiveDateTime, engine::DateTime::MinValue());
}

}  // namespace
}  // namespace firebasetest
