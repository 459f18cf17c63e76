#pragma once
// AdShowTracker: the manager's guarantee that every accepted full-screen request completes its
// caller's continuation exactly once, whatever the network does.
//
// Ad networks do not keep their promises: callbacks come twice, late, after the app resumed, or
// never, and a reward may arrive after the close. Every request the manager accepts (a network
// with a ready ad was chosen) becomes a ticket here, and the ticket completes once:
//
//   - on close (interstitial, app open), through the adapter's callback or the close report;
//   - on a failure to show, reported by the adapter or the network;
//   - when the adapter can no longer show the ad it offered (Refused);
//   - by the watchdog: the ad did not report its opening within `openSeconds` of being asked to
//     show, or did not report its close within `closeSeconds` of opening;
//   - rewarded: with true as soon as the reward is earned; with false on a failure to show, a
//     refusal, the watchdog, or `rewardGraceSeconds` after a close without a reward (a reward that
//     comes after the close within that time still counts).
//
// Reports of the ad's life (open, close, failure, reward) are matched to the oldest ticket of
// their format in the matching phase. A report that matches no ticket is late or duplicated: the
// manager logs it and drops it. A ticket completed by the watchdog stays until its ad's close or
// failure turns up, so that a late report is still counted once; it then completes nothing.
//
// Times are seconds of the real clock: ads and their waits ignore the game's time scale.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/ads/AdEnums.h"

namespace OrbToolKit {

struct AdShowResult {
    // The reward was earned (rewarded videos only).
    bool earned = false;
    // The network that showed the ad, or "Unknown" when none was shown.
    std::string network = "Unknown";
};

class AdShowTracker {
public:
    using Completion = std::function<void(const AdShowResult&)>;

    struct Timing {
        double openSeconds = 5;
        double closeSeconds = 40;
        double rewardGraceSeconds = 1;
    };

    enum class Phase {
        Waiting,         // accepted; the loading popup shows before the adapter is asked
        Asked,           // the adapter was asked to show; waiting for the opening
        Opened,          // on screen; waiting for the close
        AwaitingReward,  // a rewarded video closed without its reward; the grace time runs
    };

    struct Ticket {
        uint64_t id = 0;
        SupportedAdTypes format = SupportedAdTypes::None;
        std::string position;
        std::string network;
        Phase phase = Phase::Waiting;
        double deadline = 0;  // real clock; meaningful from Asked on
        bool earned = false;
        // The network's reward report was seen (the adapter's callback may have come first).
        bool rewardReported = false;
        bool completed = false;
        Completion completion;
    };

    Timing timing;

    // A new ticket for an accepted request. `completion` runs exactly once (it may be empty).
    uint64_t Begin(SupportedAdTypes format, std::string position, std::string network, Completion completion);
    // The adapter is being asked to show now.
    void Asked(uint64_t id, double now);
    // The adapter cannot show the ad it offered: completes without an ad and forgets the ticket.
    void Refuse(uint64_t id);

    // The adapter's own callbacks of a ticket: the ad ended (closed or failed) / the reward.
    void AdapterFinished(uint64_t id);
    void AdapterRewarded(uint64_t id, bool earned);

    // Reports of the ad's life, by format. False when no ticket matches: the report is late or a
    // duplicate and should be dropped. Otherwise `matched` runs with the ticket's placement before
    // the ticket completes, so that the report is published before the caller's continuation runs.
    using Matched = std::function<void(const std::string& position)>;
    bool Opened(SupportedAdTypes format, double now, const Matched& matched = nullptr);
    bool Closed(SupportedAdTypes format, double now, const Matched& matched = nullptr);
    bool ShowFailed(SupportedAdTypes format, const Matched& matched = nullptr);
    bool Rewarded(SupportedAdTypes format, const Matched& matched = nullptr);

    // Runs the watchdog and the reward grace times. Returns what it gave up on, for the log.
    struct Expired {
        SupportedAdTypes format;
        std::string position;
        Phase phase;
    };
    std::vector<Expired> Tick(double now);

    // A ticket of this format (or of any full-screen format, for None) whose continuation has not
    // run yet: an ad is about to show or on screen.
    bool InProgress(SupportedAdTypes format = SupportedAdTypes::None) const;
    const std::vector<Ticket>& tickets() const { return tickets_; }

private:
    Ticket* Find(uint64_t id);
    // The oldest ticket of `format` in one of `phases`, preferring those not completed yet.
    Ticket* Match(SupportedAdTypes format, std::initializer_list<Phase> phases);
    // Runs `matched` (when set) with the ticket's placement. The ticket afterwards, or null when the
    // report's subscribers ended it in the meantime.
    Ticket* Publish(Ticket& ticket, const Matched& matched);
    // Forgets the ticket, then runs its continuation unless it ran already: with what the ad did
    // when it was `shown`, else with no reward and no network.
    void End(Ticket& ticket, bool shown);
    void Remove(uint64_t id);

    std::vector<Ticket> tickets_;
    uint64_t nextId_ = 0;
};

}  // namespace OrbToolKit
