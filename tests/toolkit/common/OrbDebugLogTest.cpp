/*
 * Compares the exact text of the debug-log forms against a table of calls and expected lines. One
 * test replays kLines with logging on and checks that each call writes a single line of type Log;
 * the other replays the same table with the global switch set and expects an empty capture. A form
 * added to kLines is covered by both.
 */
#include "toolkit/common/OrbDebugLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/RuntimeFixture.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonConst.h"

namespace {

using OrbToolKit::OrbCommon;
using OrbToolKit::OrbCommonConst;
using OrbToolKit::OrbDebugLog;

struct LineCase {
    const char* form;
    std::function<void()> write;
    std::string line;
};

// The colours tell the forms apart: a game process has a green tag, an event name a yellow one,
// and a described value an orange tag with yellow text.
const LineCase kLines[] = {
    {"plain", [] { OrbDebugLog::LogDebug("Ads ready"); }, "<color=white>Ads ready</color>"},
    {"process", [] { OrbDebugLog::LogDebugGameProces("Mobile Ads", "Import Ad Settings"); },
     "[<color=green>Mobile Ads</color>] <color=white>Import Ad Settings</color>"},
    {"tagged", [] { OrbDebugLog::LogDebug("level_start", "level=3"); },
     "[<color=yellow>level_start</color>] <color=white>level=3</color>"},
    {"described", [] { OrbDebugLog::LogDebug("Remote Config", "level_config", "[\"Level1\"]"); },
     "[<color=orange>Remote Config</color>] <color=yellow>level_config : [\"Level1\"]</color>"},
    {"common", [] { OrbCommon::LogDebug("watchdog on"); }, "[SolCommon] watchdog on"},
    {"common process", [] { OrbCommon::LogDebugGameProces("Common", "Initialize Helper"); },
     "[<color=green>Common</color>] <color=white>Initialize Helper</color>"},
};

class OrbDebugLogTest : public testsupport::RuntimeFixture {};

TEST_F(OrbDebugLogTest, EachFormWritesExactlyItsLine) {
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.form);
        // Cleared for each row, so that a size of 1 and index 0 can mean this row's line.
        runtime().log().ClearCaptured();
        c.write();
        ASSERT_EQ(log().Captured().size(), 1u);
        EXPECT_EQ(log().Captured()[0].text, c.line);
        EXPECT_EQ(log().Captured()[0].type, engine::LogType::Log);
    }
}

TEST_F(OrbDebugLogTest, DisableAllDebugLogSilencesEveryForm) {
    OrbCommonConst::DisableAllDebugLog = true;
    for (const LineCase& c : kLines)
        c.write();
    EXPECT_TRUE(log().Captured().empty());
}

}  // namespace
