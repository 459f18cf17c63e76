// The executable with a window, or without one: screenshots taken headless through the offscreen
// driver, the windowed loop on the offscreen driver, and the one-line answers when there is no
// display or the driver cannot start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/render/Bitmap.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using testsupport::GameProcess;
using testsupport::GameRun;

// Sets an environment variable for one scope (the game inherits the test's environment).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

int DistinctColours(const engine::Bitmap& image) {
    std::set<uint32_t> colours;
    for (const auto& c : image.pixels)
        colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
    return static_cast<int>(colours.size());
}

TEST(WindowRunTest, AHeadlessScreenshotIsThePngOfTheLastFrameAtTheScreenSize) {
    GameProcess game;
    const fs::path shot = game.root() / "shot.png";
    GameRun run = game.Run({"--headless", "--frames", "5", "--screen", "90x160", "--screenshot",
                            shot.string(), "--data-dir", game.dataDir().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string error;
    auto image = engine::ReadImageFile(shot, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 90);
    EXPECT_EQ(image->height, 160);
    // The loading screen: its background, the bar and the labels, not one flat colour.
    EXPECT_GT(DistinctColours(*image), 3);
}

TEST(WindowRunTest, AScreenshotThatCannotBeWrittenFailsAndNamesTheFile) {
    GameProcess game;
    const fs::path shot = game.root() / "no-such-folder" / "shot.png";
    GameRun run = game.Run({"--headless", "--frames", "2", "--screen", "90x160", "--screenshot",
                            shot.string(), "--data-dir", game.dataDir().string()});
    // Checked before the run starts, like every file the run is asked to write.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--screenshot: cannot write " + shot.string()), std::string::npos)
        << run.output;
}

TEST(WindowRunTest, TheWindowedLoopRunsOnTheOffscreenDriver) {
    GameProcess game;
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    const fs::path shot = game.root() / "window.png";
    GameRun run = game.Run({"--frames", "20", "--screen", "90x160", "--screenshot", shot.string(),
                            "--data-dir", game.dataDir().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("running headless"), std::string::npos) << run.output;
    std::string error;
    auto image = engine::ReadImageFile(shot, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 90);
    EXPECT_EQ(image->height, 160);
}

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The window steps the game by the same fixed frames as a headless run, so what a player does in
// the window, recorded, replays headless to the same end: here a walk into the guard's sight.
TEST(WindowRunTest, ARecordedWindowedSessionReplaysHeadlessToTheSameOutcome) {
    GameProcess game;
    const fs::path script = game.root() / "walk.json";
    std::ofstream(script) << R"([{"t": 0.5, "stick": [-0.3, 1], "for": 2.5}])";
    const fs::path recording = game.root() / "recorded.json";
    const fs::path windowed = game.root() / "windowed.json", replayed = game.root() / "replayed.json";
    {
        ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
        GameRun run = game.Run({"--scene", "Level1", "--seconds", "4.5", "--input", script.string(),
                                "--record-input", recording.string(), "--report", windowed.string(),
                                "--data-dir", (game.root() / "d1").string(), "--screen", "180x320"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    GameRun replay = game.Run({"--headless", "--scene", "Level1", "--seconds", "4.5", "--input",
                               recording.string(), "--report", replayed.string(), "--data-dir",
                               (game.root() / "d2").string(), "--screen", "180x320"});
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    const nlohmann::json a = ReadJson(windowed), b = ReadJson(replayed);
    ASSERT_TRUE(a.is_object() && b.is_object());
    EXPECT_EQ(a["fields"]["level"]["isLose"], true) << a.dump(2);
    EXPECT_EQ(a["fields"], b["fields"]) << a.dump(2) << "\n" << b.dump(2);
    EXPECT_EQ(a["frames"], b["frames"]);
}

TEST(WindowRunTest, NoDisplayRunsHeadlessAndSaysSoInOneLine) {
    GameProcess game;
    ScopedEnv display("DISPLAY", ""), wayland("WAYLAND_DISPLAY", ""), driver("SDL_VIDEODRIVER", "");
    GameRun run = game.Run({"--frames", "3", "--data-dir", game.dataDir().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(
        run.output.find("catgetaway: no display (DISPLAY and WAYLAND_DISPLAY are unset), running headless\n"),
        std::string::npos)
        << run.output;
}

TEST(WindowRunTest, AVideoDriverThatCannotStartEndsWithOneLineAndStatusOne) {
    GameProcess game;
    ScopedEnv driver("SDL_VIDEODRIVER", "nosuchdriver");
    GameRun run = game.Run({"--frames", "3", "--data-dir", game.dataDir().string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("catgetaway: cannot start the \"nosuchdriver\" video driver"),
              std::string::npos)
        << run.output;
}

}  // namespace
