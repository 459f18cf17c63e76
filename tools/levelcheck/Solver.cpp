#include "Solver.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>

#include "NavField.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/cat/CatMovement.h"
#include "game/gadgets/CarEnd.h"
#include "game/hazards/AutoGun.h"
#include "game/hazards/ElectricCollider.h"
#include "game/police/PoliceController.h"
#include "game/vision/FieldOfView.h"

namespace levelcheck {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxScript = 4096;
// A fork of a fork of a fork costs more the longer its line of ancestors (the kernel links each
// copy's memory to all of theirs), so a branch this many segments deep starts afresh: a process
// forked straight from the level's start replays the branch's path and searches on from there.
constexpr int kMostForkDepth = 12;
constexpr int kMostRestarts = 256;
// A touch of the stick that turns the cat with hardly a step.
constexpr int kAimFrames = 3;
// Waits in a row a branch may make: longer than a guard's patrol takes to come round.
constexpr int kMostWaits = 14;
constexpr size_t kTableSize = size_t{1} << 21;  // places the search may remember (each table 8-16 MB)
// A place the search remembers: a cell of this size, in a slice of the clock this long.
constexpr float kPlaceCell = 0.5f;
constexpr int kPlaceFrames = 30;
// Times a branch may reach one cell (over all times), and the game times of the search's rounds:
// a short round first, so that a dead end deep in a long round cannot hide an easy win.
constexpr uint32_t kMostVisits = 8;
constexpr double kRoundSeconds[] = {12, 24};
constexpr double kRoundShare = 0.2;

// Lives in memory shared by every fork of the search, which take turns: one runs while the others
// wait for it, so plain atomics are enough.
struct Shared {
    std::atomic<int> stop;  // 1: a script was found, 2: out of time
    std::atomic<long> nodes;
    // The script found, or the outcome of the last PlayScript.
    int scriptLength;
    StickSegment script[kMaxScript];
    int endFrame;
    int won, lost;
    // A restart: the path to replay, and each restart level's answer.
    int restartLength;
    StickSegment restartPath[kMaxScript];
    int restartResult[kMostRestarts];
    // The game time the branches may reach in this round of the search, in frames.
    std::atomic<int> horizonFrames;
    // When this round must give up (the steady clock's count); the last round's is the budget's end.
    std::atomic<int64_t> roundEnd;
    std::atomic<uint64_t> places[kTableSize];
    // How often each cell (with the level's gadgets in a state) has been reached, at any time.
    std::atomic<uint64_t> cells[kTableSize];
    std::atomic<uint32_t> visits[kTableSize];
};

class SharedArea {
public:
    SharedArea() {
        void* p = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) shared_ = new (p) Shared();
    }
    ~SharedArea() {
        if (shared_) munmap(shared_, sizeof(Shared));
    }
    Shared* get() const { return shared_; }

private:
    Shared* shared_ = nullptr;
};

// Remembers `key`; false when it was there already.
bool Remember(Shared& shared, uint64_t key) {
    key |= 1;  // 0 marks an empty place
    for (size_t i = key % kTableSize, probes = 0; probes < 64; i = (i + 1) % kTableSize, ++probes) {
        uint64_t found = shared.places[i].load(std::memory_order_relaxed);
        if (found == key) return false;
        if (found == 0) {
            shared.places[i].store(key, std::memory_order_relaxed);
            return true;
        }
    }
    return true;  // a crowded neighbourhood: search it again rather than lose the branch
}

// Counts a visit of the cell of `key`; false once the cell has had its share of visits, so that a
// corner the cat can hover in does not take the search's whole time.
bool Visit(Shared& shared, uint64_t key) {
    key |= 1;
    for (size_t i = key % kTableSize, probes = 0; probes < 64; i = (i + 1) % kTableSize, ++probes) {
        uint64_t found = shared.cells[i].load(std::memory_order_relaxed);
        if (found == 0) {
            shared.cells[i].store(key, std::memory_order_relaxed);
            found = key;
        }
        if (found == key) return shared.visits[i].fetch_add(1) < kMostVisits;
    }
    return true;
}

uint64_t CellKey(const RunState& state) {
    const auto cx = static_cast<int64_t>(std::floor(state.catPosition.x / kPlaceCell));
    const auto cz = static_cast<int64_t>(std::floor(state.catPosition.z / kPlaceCell));
    uint64_t h = state.gadgetState * 0x9e3779b97f4a7c15ull;
    h ^= static_cast<uint64_t>(cx + 4096) * 0xff51afd7ed558ccdull;
    h ^= static_cast<uint64_t>(cz + 4096) * 0xc4ceb9fe1a85ec53ull;
    return h;
}

uint64_t PlaceKey(const RunState& state, int frame) {
    const auto cx = static_cast<int64_t>(std::floor(state.catPosition.x / kPlaceCell));
    const auto cz = static_cast<int64_t>(std::floor(state.catPosition.z / kPlaceCell));
    uint64_t h = state.gadgetState * 0x100000001b3ull;
    h ^= static_cast<uint64_t>(cx + 4096) * 0x9e3779b97f4a7c15ull;
    h ^= static_cast<uint64_t>(cz + 4096) * 0xc2b2ae3d27d4eb4full;
    h ^= static_cast<uint64_t>(frame / kPlaceFrames) * 0x165667b19e3779f9ull;
    return h;
}

int ThreadCount() {
    std::error_code ec;
    int count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++count;
    return count;
}

// Runs `child` in a fork and waits for it: its exit status, or -1 when it could not fork or died.
int InFork(const std::function<int()>& child) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) _exit(child());
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Diagonals at 0.7 (a full deflection, near enough) so that a replay writes them exactly.
const std::array<engine::Vector2, 8> kDirections = {engine::Vector2(0, 1),  engine::Vector2(0.7f, 0.7f),
                                                    engine::Vector2(1, 0),  engine::Vector2(0.7f, -0.7f),
                                                    engine::Vector2(0, -1), engine::Vector2(-0.7f, -0.7f),
                                                    engine::Vector2(-1, 0), engine::Vector2(-0.7f, 0.7f)};

// How much a guard may see of the cat at `p` now: 2 inside a cone with nothing in between, 1 just
// outside one (a little further, a little wider), 0 out of sight.
int Danger(const engine::Vector3& p) {
    int danger = 0;
    for (game::FieldOfView* fov : engine::FindObjectsOfType<game::FieldOfView>()) {
        const engine::Vector3 eye = fov->transform()->position();
        engine::Vector3 to(p.x - eye.x, 0.4f + p.y - eye.y, p.z - eye.z);
        const engine::Vector3 flat(to.x, 0, to.z);
        const float distance = flat.magnitude();
        if (distance > fov->viewRadius + 1.0f) continue;
        const engine::Vector3 forward = fov->transform()->forward();
        const engine::Vector3 ahead(forward.x, 0, forward.z);
        float angle = 0;
        if (distance > 1e-4f && ahead.magnitude() > 1e-4f)
            angle = std::acos(std::clamp(engine::Vector3::Dot(flat, ahead) / (distance * ahead.magnitude()),
                                         -1.0f, 1.0f)) *
                    57.2957795f;
        if (angle > fov->viewAngle / 2 + 15) continue;
        if (engine::Physics::Raycast(eye, to, to.magnitude(), fov->obstacleMask,
                                     engine::QueryTriggerInteraction::Ignore))
            continue;
        danger = std::max(danger, distance <= fov->viewRadius && angle < fov->viewAngle / 2 ? 2 : 1);
    }
    return danger;
}

class Search {
public:
    Search(LevelRun& run, const SolveOptions& options, Shared& shared)
        : run_(run), options_(options), shared_(shared) {}

    // The pipes to the process that makes restarts, made before the search forks anything.
    bool OpenRestarts() {
        if (pipe(requests_) != 0) return false;
        for (auto& p : answers_)
            if (pipe(p.data()) != 0) return false;
        return true;
    }

    void CloseRestarts() {
        for (int fd : requests_)
            if (fd >= 0) close(fd);
        for (auto& p : answers_)
            for (int fd : p)
                if (fd > 0) close(fd);
    }

    // Runs in a process forked from the level's start, for ever: each request (a restart level
    // and, in the shared memory, a path) makes a fork that replays the path and searches on from
    // there, then answers that level's pipe.
    [[noreturn]] void ServeRestarts() {
        signal(SIGCHLD, SIG_IGN);  // the forks are reaped by the kernel
        unsigned char level = 0;
        while (read(requests_[0], &level, 1) == 1) {
            std::vector<StickSegment> path(shared_.restartPath, shared_.restartPath + shared_.restartLength);
            std::fflush(nullptr);
            if (fork() == 0) {
                for (const StickSegment& segment : path)
                    run_.Play(segment);
                restartLevel_ = level + 1;
                depth_ = 0;
                shared_.restartResult[level] = Expand(path);
                const char done = 1;
                (void)!write(answers_[level][1], &done, 1);
                _exit(0);
            }
        }
        _exit(0);
    }

    // Runs in the process whose run stands at the end of `path`; 1 when a fork below found a script.
    int Expand(std::vector<StickSegment>& path) {
        if (depth_ >= kMostForkDepth && restartLevel_ + 1 < kMostRestarts) return Restart(path);
        const RunState here = run_.State();
        {
            NoteField(here);
            if (std::getenv("LEVELCHECK_TRACE") && here.hasCat)
                std::fprintf(stderr, "t %.2f at (%.1f, %.1f) field %.1f danger %d used %zu state %llx\n",
                             run_.seconds(), here.catPosition.x, here.catPosition.z,
                             field_.Distance(here.catPosition), Danger(here.catPosition), used_.size(),
                             (unsigned long long)here.gadgetState);
            // Nothing left that leads anywhere (say, a switch stepped on twice): a dead end,
            // unless the level starts out like that.
            if (here.hasCat && field_.Distance(here.catPosition) == NavField::kUnreachable) {
                if (!path.empty() && startsReachable_) return 0;
                if (path.empty()) startsReachable_ = false;
            }
        }
        for (const std::vector<StickSegment>& option : Options(here)) {
            if (shared_.stop.load()) return 0;
            const int status = InFork([&]() -> int {
                ++depth_;
                waited_ = option.size() == 1 && option[0].release ? waited_ + 1 : 0;
                shared_.nodes.fetch_add(1);
                for (const StickSegment& segment : option) {
                    path.push_back(segment);
                    if (run_.Play(segment)) break;
                }
                const RunState state = run_.State();
                if (options_.lose ? state.lost : state.won) {
                    Publish(path, run_.frame());
                    return 1;
                }
                if (state.won || state.lost || !state.hasCat) return 0;
                if (Clock::now().time_since_epoch().count() > shared_.roundEnd.load()) {
                    shared_.stop.store(2);
                    return 0;
                }
                if (run_.frame() >= shared_.horizonFrames.load()) return 0;
                if (!Remember(shared_, PlaceKey(state, run_.frame()))) return 0;
                // Standing still to wait for a guard, or aiming, is not hovering: only moves count.
                const bool move = option.size() == 1 && !option[0].release;
                if (move && !Visit(shared_, CellKey(state))) return 0;
                return Expand(path);
            });
            if (status == 1) return 1;
        }
        return 0;
    }

private:
    // Keeps the field up to date with the level and with the gadgets the cat has been to.
    void NoteField(const RunState& here) {
        const bool changed = here.gadgetState != fieldState_;
        // Guards walk: heading for them, the field is made again at every step.
        bool stale = field_.empty() || changed || options_.lose;
        // A gadget is used once the level changes while the cat touches it (a pickup taken, a
        // switch flipped); portals and jump pads change nothing and stay on offer.
        const uint64_t gadget = changed && !field_.empty() ? field_.GadgetAt(here.catPosition, true) : 0;
        if (gadget && std::find(used_.begin(), used_.end(), gadget) == used_.end()) {
            used_.push_back(gadget);
            stale = true;
        }
        if (!stale) return;
        field_.Build(used_, options_.lose ? NavField::Target::Hazard : NavField::Target::Goal);
        fieldState_ = here.gadgetState;
    }

    int Restart(const std::vector<StickSegment>& path) {
        const int n = std::min<int>(path.size(), kMaxScript);
        std::copy(path.begin(), path.begin() + n, shared_.restartPath);
        shared_.restartLength = n;
        shared_.restartResult[restartLevel_] = 0;
        const auto level = static_cast<unsigned char>(restartLevel_);
        char done = 0;
        if (write(requests_[1], &level, 1) != 1) return 0;
        while (read(answers_[restartLevel_][0], &done, 1) < 0 && errno == EINTR) {
        }
        return shared_.restartResult[restartLevel_];
    }

    void Publish(const std::vector<StickSegment>& path, int frame) {
        const int n = std::min<int>(path.size(), kMaxScript);
        std::copy(path.begin(), path.begin() + n, shared_.script);
        shared_.scriptLength = n;
        shared_.endFrame = frame;
        shared_.stop.store(1);
    }

    float Score(const engine::Vector3& from, engine::Vector2 d) const {
        float best = NavField::kUnreachable;
        for (float reach : {1.0f, 0.5f}) {
            const engine::Vector3 to = from + engine::Vector3(d.x, 0, d.y) * reach;
            const float s = field_.Distance(to);
            if (s != NavField::kUnreachable) return s;
            best = std::min(best, s);
        }
        return best;
    }

    // The moves worth trying from here, best first: out of the guards' sight before into it, then
    // the ones that lead furthest along the field. Waiting where the cat stands ranks a little
    // behind the best way forward, so that the search waits when going on would be seen.
    std::vector<std::vector<StickSegment>> Options(const RunState& here) const {
        struct Ranked {
            int danger;
            float score;
            int index;  // into kDirections; -1 for the wait
        };
        std::vector<Ranked> ranked;
        const float stay = field_.Distance(here.catPosition);
        ranked.push_back({options_.lose ? 0 : Danger(here.catPosition), stay + 1.5f, -1});
        for (int i = 0; i < static_cast<int>(kDirections.size()); ++i) {
            const engine::Vector2 d = kDirections[i];
            const engine::Vector3 ahead = here.catPosition + engine::Vector3(d.x, 0, d.y) * 1.5f;
            ranked.push_back({options_.lose ? 0 : Danger(ahead), Score(here.catPosition, d), i});
        }
        // Where nothing leads anywhere (every score unreachable), moving explores before waiting.
        if (stay == NavField::kUnreachable) ranked.front().score = std::numeric_limits<float>::max();
        if (waited_ >= kMostWaits) ranked.erase(ranked.begin());
        std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
            return a.danger != b.danger ? a.danger < b.danger : a.score < b.score;
        });
        std::vector<std::vector<StickSegment>> out;
        for (const Ranked& r : ranked)
            out.push_back({r.index < 0 ? StickSegment{{}, options_.waitFrames, true}
                                       : StickSegment{kDirections[r.index], options_.moveFrames, false}});
        // A cat that shoots (the tank) shoots the way it faces: turn towards the best way with a
        // touch and stand, or step back first, so that its shells have room to fly.
        if (Shoots() && !ranked.empty() && ranked.front().index >= 0) {
            const engine::Vector2 best = kDirections[ranked.front().index];
            const StickSegment aim{best, kAimFrames, false};
            const StickSegment stand{{}, options_.waitFrames, true};
            out.insert(out.begin() + 1, {aim, stand});
            out.insert(out.begin() + 2, {StickSegment{best * -1.0f, options_.moveFrames, false}, aim, stand});
        }
        return out;
    }

    static bool Shoots() {
        const game::CatMovement* cat = game::CatMovement::instance.Get();
        return cat && cat->goTank && cat->goTank->activeSelf();
    }

    LevelRun& run_;
    const SolveOptions& options_;
    Shared& shared_;
    NavField field_;
    uint64_t fieldState_ = 0;
    std::vector<uint64_t> used_;  // gadgets the cat has been to on this branch
    int depth_ = 0;               // forks since this branch's last restart
    int waited_ = 0;              // waits in a row at the end of this branch
    bool startsReachable_ = true;
    int restartLevel_ = 0;  // restarts on the way to this branch
    int requests_[2] = {-1, -1};
    std::array<std::array<int, 2>, kMostRestarts> answers_{};
};

// Merges neighbouring segments that hold the same input.
std::vector<StickSegment> Merged(const std::vector<StickSegment>& script) {
    std::vector<StickSegment> out;
    for (const StickSegment& s : script) {
        if (s.frames <= 0) continue;
        if (!out.empty() && out.back().SameInput(s)) {
            out.back().frames += s.frames;
        } else {
            out.push_back(s);
        }
    }
    return out;
}

ScriptOutcome PlayShared(LevelRun& run, Shared& shared, const std::vector<StickSegment>& script,
                         int extraFrames) {
    shared.won = shared.lost = 0;
    shared.endFrame = 0;
    const int status = InFork([&]() -> int {
        bool ended = false;
        for (const StickSegment& s : script)
            if ((ended = run.Play(s))) break;
        for (int i = 0; i < extraFrames && !ended; ++i) {
            run.StepFrames(1);
            ended = run.Ended();
        }
        const RunState state = run.State();
        shared.won = state.won;
        shared.lost = state.lost;
        shared.endFrame = run.frame();
        return 0;
    });
    if (status != 0) return {};
    return {shared.won != 0, shared.lost != 0, shared.endFrame};
}

// The script up to the frame the level ended in.
std::vector<StickSegment> CutAt(const std::vector<StickSegment>& script, int endFrame) {
    int start = 0;
    std::vector<StickSegment> cut;
    for (const StickSegment& s : script) {
        if (start >= endFrame) break;
        StickSegment piece = s;
        piece.frames = std::min(s.frames, endFrame - start);
        cut.push_back(piece);
        start += s.frames;
    }
    return cut;
}

// Drops the waits and moves of a winning script that the win does not need, and what comes after
// the win.
std::vector<StickSegment> Shorten(LevelRun& run, Shared& shared, std::vector<StickSegment> script, bool lose,
                                  int& endFrame) {
    const auto wins = [&](const std::vector<StickSegment>& s, int& frame) {
        const ScriptOutcome o = PlayShared(run, shared, s, 0);
        frame = o.frame;
        return lose ? o.lost : o.won;
    };
    script = Merged(script);
    for (int pass = 0; pass < 2; ++pass) {
        bool changed = false;
        // Waits first: a shorter script is mostly one that waits less.
        for (bool waits : {true, false}) {
            for (size_t i = 0; i < script.size(); ++i) {
                if (script[i].release != waits) continue;
                std::vector<StickSegment> shorter = script;
                shorter.erase(shorter.begin() + i);
                shorter = Merged(shorter);
                int frame = 0;
                if (!shorter.empty() && wins(shorter, frame)) {
                    script = shorter;
                    endFrame = frame;
                    changed = true;
                    --i;
                }
            }
        }
        if (!changed) break;
    }
    return CutAt(script, endFrame);
}

// The safe window of every moment at which the script starts moving after standing still (and of
// its very first move): how much later, and how much earlier (by a shorter wait), that move may
// start with the rest of the script unchanged and still win. The narrowest one is returned.
void MeasureWindows(LevelRun& run, Shared& shared, const std::vector<StickSegment>& script,
                    SolveResult& result) {
    const int step = static_cast<int>(std::lround(kWindowStep / kFrame));
    const int reach = static_cast<int>(std::lround(kWindowReach / kFrame));
    result.narrowestWindow = kWidestWindow;
    result.narrowestAt = 0;
    int start = 0;
    for (size_t m = 0; m < script.size(); ++m) {
        const bool afterWait = m > 0 && script[m - 1].release;
        const bool moment = !script[m].release && (m == 0 || afterWait);
        if (moment) {
            // The script with the move at m shifted by `shift` frames (later when positive).
            const auto shifted = [&](int shift) {
                std::vector<StickSegment> s(script.begin(), script.begin() + (afterWait ? m - 1 : m));
                const int wait = (afterWait ? script[m - 1].frames : 0) + shift;
                if (wait > 0) s.push_back({{}, wait, true});
                s.insert(s.end(), script.begin() + m, script.end());
                return s;
            };
            const auto room = [&](int sign, int most) {
                int ok = 0;
                for (int shift = step; shift <= most; shift += step) {
                    const ScriptOutcome o = PlayShared(run, shared, shifted(sign * shift), 60);
                    if (!o.won) return (ok + step * 0.5) * kFrame;
                    ok = shift;
                }
                return ok * kFrame;
            };
            const int waited = afterWait ? script[m - 1].frames : 0;
            const double window = room(+1, reach) + (waited > 0 ? room(-1, std::min(reach, waited)) : 0.0);
            const double at = (start - waited) * kFrame;
            if (window < result.narrowestWindow) {
                result.narrowestWindow = window;
                result.narrowestAt = at < 0 ? 0 : at;
            }
        }
        start += script[m].frames;
    }
}

}  // namespace

ScriptOutcome PlayScript(LevelRun& run, const std::vector<StickSegment>& script, int extraFrames) {
    SharedArea area;
    if (!area.get()) return {};
    return PlayShared(run, *area.get(), script, extraFrames);
}

bool MeasureReplay(LevelRun& run, const std::vector<StickSegment>& script, SolveResult& result) {
    SharedArea area;
    if (!area.get()) return false;
    const ScriptOutcome outcome = PlayShared(run, *area.get(), script, 0);
    if (!outcome.won) return false;
    result.found = true;
    result.script = script;
    result.endFrame = outcome.frame;
    result.fastestFrame = outcome.frame;
    Shorten(run, *area.get(), script, false, result.fastestFrame);
    MeasureWindows(run, *area.get(), script, result);
    return true;
}

SolveResult Solve(LevelRun& run, const SolveOptions& options) {
    SolveResult result;
    if (ThreadCount() != 1) {
        result.error =
            "the level's run started threads of its own, and the search copies the run by forking it";
        return result;
    }
    SharedArea area;
    if (!area.get()) {
        result.error = "cannot map memory shared with the search's forks";
        return result;
    }
    Shared& shared = *area.get();
    const auto started = Clock::now();
    const auto deadline = started + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(options.budgetSeconds));
    Search search(run, options, shared);
    if (!search.OpenRestarts()) {
        result.error = "cannot open the pipes the search restarts its branches through";
        return result;
    }
    std::fflush(nullptr);
    const pid_t restarts = fork();
    if (restarts < 0) {
        result.error = "cannot fork the level's run";
        return result;
    }
    if (restarts == 0) search.ServeRestarts();
    std::vector<double> rounds;
    for (double seconds : kRoundSeconds)
        if (seconds < options.horizonSeconds) rounds.push_back(seconds);
    rounds.push_back(options.horizonSeconds);
    int status = 0;
    for (double seconds : rounds) {
        for (size_t i = 0; i < kTableSize; ++i) {
            shared.places[i].store(0, std::memory_order_relaxed);
            shared.cells[i].store(0, std::memory_order_relaxed);
            shared.visits[i].store(0, std::memory_order_relaxed);
        }
        shared.horizonFrames.store(static_cast<int>(std::lround(seconds / kFrame)));
        // The short rounds take a share of the budget each, the last one what is left.
        const bool last = seconds == rounds.back();
        const auto end =
            last ? deadline
                 : std::min(deadline, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(options.budgetSeconds *
                                                                                       kRoundShare)));
        shared.roundEnd.store(end.time_since_epoch().count());
        shared.stop.store(0);
        status = InFork([&]() -> int {
            std::vector<StickSegment> path;
            Remember(shared, PlaceKey(run.State(), 0));
            return search.Expand(path);
        });
        if (status != 0 || shared.stop.load() == 1 || Clock::now() >= deadline) break;
    }
    kill(restarts, SIGKILL);
    waitpid(restarts, nullptr, 0);
    search.CloseRestarts();
    result.searchSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    result.nodes = shared.nodes.load();
    if (status < 0) {
        result.error = "the search's run ended abnormally";
        return result;
    }
    if (shared.stop.load() != 1) return result;
    result.found = true;
    std::vector<StickSegment> script(shared.script, shared.script + shared.scriptLength);
    result.endFrame = shared.endFrame;
    result.script = CutAt(Merged(script), result.endFrame);
    result.fastestFrame = result.endFrame;
    Shorten(run, shared, result.script, options.lose, result.fastestFrame);
    if (options.measure && !options.lose) MeasureWindows(run, shared, result.script, result);
    return result;
}

}  // namespace levelcheck
