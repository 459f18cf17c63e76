/*
 * Runs one level scene without a window and reports how it stands after any frame. The constructor
 * makes a temporary data folder, builds the Runtime through the command-line parser and loads the
 * scene; after a failure there, ok() is false and the run must not be played. Play turns stick
 * segments into pointer events and steps the Runtime, with fingerDown_ and held_ carrying the
 * stick's state from one segment to the next. Ended and State read the game's own static flags and
 * live objects, so they keep no copy that could go stale.
 */
#include "LevelRun.h"

#include <cstdlib>
#include <functional>
#include <system_error>

#include "engine/app/CommandLine.h"
#include "engine/app/Input.h"
#include "engine/app/InputScriptPlayer.h"
#include "engine/core/Core.h"
#include "engine/core/LayerMask.h"
#include "engine/platform/Screen.h"
#include "game/cat/CatMovement.h"
#include "game/cat/FoodItem.h"
#include "game/gadgets/HidingBoxItemCollider.h"
#include "game/gadgets/ThroughWall.h"
#include "game/gadgets/ThroughWallItem.h"
#include "game/hazards/BreakableWall.h"
#include "game/hazards/ElectricItem.h"
#include "game/hazards/LaserButtonCollider.h"
#include "game/hazards/TankItemCollider.h"
#include "game/level/ManagerUI.h"
#include "game/police/PoliceController.h"
#include "game/skins/TrailItem.h"

namespace levelcheck {

namespace {

// How far a full stick deflection drags from the press point, as a replay's "stick" does.
constexpr float kStickRadius = 100.0f;

// The result depends on the order of the calls, and a value of 0 changes the hash too: Mix(1, 0)
// is 0x9e3779b97f4a7c54. Overflow wraps, as it does for unsigned numbers.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Folds one bit per object of type T (in the scene's order) into `h`.
template <class T>
uint64_t MixEach(uint64_t h, const std::function<bool(T&)>& bit) {
    // Marks where a type's objects begin. Without it, one lit switch and no laser button would
    // hash the same as no switch and one lit laser button.
    h = Mix(h, 0xabcdef);
    for (T* item : engine::FindObjectsOfType<T>(true))
        h = Mix(h, bit(*item) ? 3 : 5);
    return h;
}

// A missing object counts as not shown, so callers need no null check of their own.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

}  // namespace

LevelRun::LevelRun(const std::string& scene, const std::filesystem::path& assetsDir) {
    // A data folder whose save file is a folder: the store keeps every value in memory, and a
    // fresh install's values are what every read answers.
    std::string pattern = (std::filesystem::temp_directory_path() / "levelcheck-XXXXXX").string();
    // mkdtemp fills in the X's inside `pattern` itself. dataDir_ is set only after it succeeds,
    // since the destructor deletes whatever dataDir_ names.
    if (!mkdtemp(pattern.data())) {
        error_ = "cannot make a temporary data folder";
        return;
    }
    dataDir_ = pattern;
    std::error_code ec;
    std::filesystem::create_directory(dataDir_ / "prefs.sqlite", ec);

    engine::AppOptions options;
    std::vector<std::string> args = {"--headless", "--scene", scene, "--data-dir", dataDir_.string()};
    // With an empty path the option is left out, and the parser's own choice stands.
    if (!assetsDir.empty()) args.insert(args.end(), {"--assets", assetsDir.string()});
    engine::ParseResult parsed = engine::ParseCommandLine(args, options);
    if (!parsed.ok) {
        error_ = parsed.error;
        return;
    }
    options.runtime.logToTerminal = false;
    runtime_ = std::make_unique<engine::Runtime>(options.runtime);
    // Captured only around the load, to find the reason if it fails.
    runtime_->log().SetCaptureEnabled(true);
    // The program makes the script player before the first scene loads; so does this run, so that
    // every subsystem exists in the same order.
    runtime_->Get<engine::InputScriptPlayer>();
    // Lines captured before the load are skipped. Of the errors after it the last one wins, and
    // the general message stays if there is none.
    const size_t logBefore = runtime_->log().Captured().size();
    if (!engine::SceneManager::LoadScene(scene)) {
        error_ = "the scene could not be loaded";
        const auto& lines = runtime_->log().Captured();
        for (size_t i = logBefore; i < lines.size(); ++i)
            if (lines[i].type == engine::LogType::Error) error_ = lines[i].text;
        return;
    }
    runtime_->log().SetCaptureEnabled(false);
    // The middle of the screen is the press point, and later presses, drags and releases are all
    // measured from it.
    origin_ = engine::Vector2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
}

LevelRun::~LevelRun() {
    // The Runtime must go before its data folder is deleted; left to the member's own destruction,
    // it would outlive the folder.
    runtime_.reset();
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

// A change of direction is a new press, not a drag: the old touch is lifted where it was held,
// then a new one starts at the origin. No frame is stepped in between. Direction (1, 0) drags 100
// to the side.
void LevelRun::Press(engine::Vector2 direction) {
    auto& input = runtime_->Get<engine::InputSystem>();
    if (fingerDown_) input.PointerUp(0, origin_ + held_ * kStickRadius);
    input.PointerDown(0, origin_);
    input.PointerMove(0, origin_ + direction * kStickRadius);
    fingerDown_ = true;
    held_ = direction;
}

void LevelRun::Release() {
    // Releasing twice sends nothing the second time. held_ keeps its old value, which is harmless
    // because Play looks at fingerDown_ first.
    if (!fingerDown_) return;
    runtime_->Get<engine::InputSystem>().PointerUp(0, origin_ + held_ * kStickRadius);
    fingerDown_ = false;
}

bool LevelRun::Play(const StickSegment& segment) {
    if (segment.release) {
        Release();
    } else if (!fingerDown_ || (segment.direction - held_).sqrMagnitude() >= 1e-12f) {
        // Reached only if the finger is up or the direction differs by a length of 1e-6 or more,
        // the same limit as in SameInput. Pressing again for an equal direction would add touch
        // events that a single long hold does not have.
        Press(segment.direction);
    }
    for (int i = 0; i < segment.frames; ++i) {
        runtime_->Step(kFrame);
        ++frame_;
        // The frame that ends the level is already counted in frame_; the rest of the segment is
        // not played.
        if (Ended()) return true;
    }
    return false;
}

bool LevelRun::Ended() const {
    const game::CatMovement* cat = game::CatMovement::instance.Get();
    return game::ManagerUI::isWin || game::ManagerUI::isLose || (cat && cat->isCatched);
}

// Does not look at Ended, so it runs on past a win or a loss.
void LevelRun::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        runtime_->Step(kFrame);
        ++frame_;
    }
}

RunState LevelRun::State() const {
    RunState state;
    game::CatMovement* cat = game::CatMovement::instance.Get();
    state.won = game::ManagerUI::isWin;
    // Being caught counts as lost by itself, whether or not isLose is set.
    state.lost = game::ManagerUI::isLose || (cat && cat->isCatched);
    if (cat) {
        state.hasCat = true;
        state.catPosition = cat->transform()->position();
    }
    // Meant for comparing states of the same level for equality. The order of the mixes is part of
    // the value, and different states could in rare cases collide.
    uint64_t h = 1;
    if (cat) {
        h = Mix(h, cat->isUseHiding);
        h = Mix(h, Shown(cat->goTank));
        // Growth is reduced to one bit: a scale of 1.005 still counts as normal size, and growing
        // further changes nothing here.
        h = Mix(h, cat->transform()->localScale().x > 1.01f);
        h = Mix(h, cat->isTrailAte);
    }
    h = MixEach<game::ElectricItem>(h, [](game::ElectricItem& s) { return Shown(s.goOn); });
    h = MixEach<game::LaserButtonCollider>(h,
                                           [](game::LaserButtonCollider& s) { return Shown(s.goButtonOn); });
    h = MixEach<game::BreakableWall>(h, [](game::BreakableWall& w) { return w.isBroken; });
    // A guard counts as active while it carries this tag.
    h = MixEach<game::PoliceController>(h, [](game::PoliceController& p) { return p.CompareTag("Police"); });
    h = MixEach<game::ThroughWall>(h, [](game::ThroughWall& w) {
        return w.gameObject()->layer() == engine::LayerMask::NameToLayer("ThroughWall");
    });
    // Pickups count while they exist: taking one destroys it.
    h = Mix(h, engine::FindObjectsOfType<game::HidingBoxItemCollider>(true).size());
    h = Mix(h, engine::FindObjectsOfType<game::ThroughWallItem>(true).size());
    h = Mix(h, engine::FindObjectsOfType<game::TankItemCollider>(true).size());
    h = Mix(h, engine::FindObjectsOfType<game::FoodItem>(true).size());
    h = Mix(h, engine::FindObjectsOfType<game::TrailItem>(false).size());
    state.gadgetState = h;
    return state;
}

}  // namespace levelcheck
