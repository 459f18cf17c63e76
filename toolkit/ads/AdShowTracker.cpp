/*
 * Holds accepted ad requests as tickets and moves them from Waiting through Asked and Opened, and
 * for some rewarded videos AwaitingReward, as calls by id and reports by format come in. Begin
 * must come first; Asked then starts the first deadline, which Tick checks. The completed flag
 * tells whether a continuation is still owed, while a ticket's stay in tickets_ decides whether
 * later reports still find a match. Callbacks may re-enter the tracker and move the vector, so
 * methods copy what they need before calling out.
 */
#include "toolkit/ads/AdShowTracker.h"

#include <algorithm>
#include <utility>

namespace OrbToolKit {

namespace {
// Runs a completion after the tracker has finished changing its list: a continuation may start
// the next ad request, which adds a ticket.
void Fire(AdShowTracker::Completion completion, const AdShowResult& result) {
    if (completion) completion(result);
}
}  // namespace

uint64_t AdShowTracker::Begin(SupportedAdTypes format, std::string position, std::string network,
                              Completion completion) {
    Ticket ticket;
    // Ids start at 1. The ticket starts in Waiting, which Tick leaves alone, so the time before
    // Asked does not count against it.
    ticket.id = ++nextId_;
    ticket.format = format;
    ticket.position = std::move(position);
    ticket.network = std::move(network);
    ticket.completion = std::move(completion);
    tickets_.push_back(std::move(ticket));
    return nextId_;
}

AdShowTracker::Ticket* AdShowTracker::Find(uint64_t id) {
    for (Ticket& ticket : tickets_)
        if (ticket.id == id) return &ticket;
    return nullptr;
}

AdShowTracker::Ticket* AdShowTracker::Match(SupportedAdTypes format, std::initializer_list<Phase> phases) {
    auto inPhase = [&](const Ticket& t) {
        return t.format == format && std::find(phases.begin(), phases.end(), t.phase) != phases.end();
    };
    // An unfinished ticket wins over an older completed one: if the watchdog gave up on ticket 1
    // and ticket 2 is now Asked too, an open report goes to ticket 2. Ticket 1 absorbs it only
    // when no unfinished one fits.
    for (Ticket& ticket : tickets_)
        if (inPhase(ticket) && !ticket.completed) return &ticket;
    for (Ticket& ticket : tickets_)
        if (inPhase(ticket)) return &ticket;
    return nullptr;
}

void AdShowTracker::Remove(uint64_t id) {
    std::erase_if(tickets_, [id](const Ticket& t) { return t.id == id; });
}

AdShowTracker::Ticket* AdShowTracker::Publish(Ticket& ticket, const Matched& matched) {
    if (!matched) return &ticket;
    // The id outlives the callback, while the reference may not: a Begin inside matched can
    // reallocate tickets_.
    const uint64_t id = ticket.id;
    const std::string position = ticket.position;
    matched(position);
    return Find(id);  // the subscribers may have started other requests, or ended this one
}

void AdShowTracker::End(Ticket& ticket, bool shown) {
    // Everything needed is taken out first, because Remove destroys the ticket behind the
    // reference.
    Completion completion = ticket.completed ? nullptr : std::move(ticket.completion);
    const AdShowResult result = shown ? AdShowResult{ticket.earned, ticket.network} : AdShowResult{};
    Remove(ticket.id);
    Fire(std::move(completion), result);
}

void AdShowTracker::Asked(uint64_t id, double now) {
    if (Ticket* ticket = Find(id)) {
        ticket->phase = Phase::Asked;
        // With the default timing, asked at 100 gives a deadline of 105; an opening at 103 moves
        // it to 143, and a rewarded close at 130 without a reward to 131.
        ticket->deadline = now + timing.openSeconds;
    }
}

void AdShowTracker::Refuse(uint64_t id) {
    if (Ticket* ticket = Find(id)) End(*ticket, false);
}

void AdShowTracker::AdapterFinished(uint64_t id) {
    Ticket* ticket = Find(id);
    if (!ticket || ticket->completed) return;
    // Set before the continuation runs, so a repeated callback stops at the check above. The
    // ticket stays listed for the network's close or failure report to match.
    ticket->completed = true;
    AdShowResult result{ticket->earned, ticket->network};
    Fire(std::move(ticket->completion), result);
}

void AdShowTracker::AdapterRewarded(uint64_t id, bool earned) {
    Ticket* ticket = Find(id);
    if (!earned || !ticket || ticket->earned) return;
    ticket->earned = true;
    if (ticket->completed) return;  // the watchdog or the grace time gave up before it came
    ticket->completed = true;
    const AdShowResult result{true, ticket->network};
    Completion completion = std::move(ticket->completion);
    // Both can hold when this callback arrives from inside Rewarded's matched call; the close and
    // the reward report are then in, so nothing is left to wait for.
    if (ticket->phase == Phase::AwaitingReward && ticket->rewardReported) Remove(id);
    Fire(std::move(completion), result);
}

bool AdShowTracker::Opened(SupportedAdTypes format, double now, const Matched& matched) {
    Ticket* ticket = Match(format, {Phase::Asked});
    if (!ticket) return false;
    ticket->phase = Phase::Opened;
    ticket->deadline = now + timing.closeSeconds;
    const std::string position = ticket->position;
    if (matched) matched(position);
    return true;
}

bool AdShowTracker::Closed(SupportedAdTypes format, double now, const Matched& matched) {
    // A close without an opening report still ends the ad the network was asked to show.
    Ticket* ticket = Match(format, {Phase::Opened, Phase::Asked});
    if (!ticket) return false;
    ticket = Publish(*ticket, matched);
    if (!ticket) return true;
    const bool rewardPending = !ticket->earned && !ticket->completed;
    const bool reportPending = ticket->earned && !ticket->rewardReported;
    if (format == SupportedAdTypes::Rewarded && (rewardPending || reportPending)) {
        // The reward (or the network's report of it) may still be on its way: wait the grace
        // time before reporting none.
        ticket->phase = Phase::AwaitingReward;
        ticket->deadline = now + timing.rewardGraceSeconds;
        return true;
    }
    // Reached by the other formats, by a rewarded video whose reward and report are both in, and
    // by one already completed without a reward; the last runs no continuation.
    End(*ticket, true);
    return true;
}

bool AdShowTracker::ShowFailed(SupportedAdTypes format, const Matched& matched) {
    Ticket* ticket = Match(format, {Phase::Asked, Phase::Opened});
    if (!ticket) return false;
    ticket = Publish(*ticket, matched);
    if (ticket) End(*ticket, true);
    return true;
}

bool AdShowTracker::Rewarded(SupportedAdTypes format, const Matched& matched) {
    Ticket* match = nullptr;
    for (Ticket& ticket : tickets_) {
        if (ticket.format != format || ticket.phase == Phase::Waiting || ticket.rewardReported) continue;
        // A ticket that already ended without its reward takes none any more.
        if (ticket.completed && !ticket.earned) continue;
        match = &ticket;
        break;
    }
    if (!match) return false;
    // Marked before publishing, so a second report, even one from inside matched, finds this
    // ticket taken.
    match->rewardReported = true;
    const uint64_t id = match->id;
    match = Publish(*match, matched);
    if (!match) return true;
    if (!match->earned) {
        match->earned = true;
        match->completed = true;
        Completion completion = std::move(match->completion);
        const AdShowResult result{true, match->network};
        // After the close nothing more is expected; before it, the ticket stays for Closed to
        // match.
        if (match->phase == Phase::AwaitingReward) Remove(id);
        Fire(std::move(completion), result);
    } else if (match->phase == Phase::AwaitingReward) {
        Remove(id);
    }
    return true;
}

std::vector<AdShowTracker::Expired> AdShowTracker::Tick(double now) {
    std::vector<Expired> expired;
    // Continuations wait here until the loop is over, since one that calls Begin could invalidate
    // the iterator.
    std::vector<std::pair<Completion, AdShowResult>> due;
    for (auto it = tickets_.begin(); it != tickets_.end();) {
        Ticket& ticket = *it;
        const bool graceOver = ticket.phase == Phase::AwaitingReward && now >= ticket.deadline;
        if (graceOver && ticket.completed) {
            it = tickets_.erase(it);  // rewarded already; its report never came
            continue;
        }
        const bool watched = ticket.phase != Phase::Waiting && !ticket.completed;
        if (!watched || now < ticket.deadline) {
            ++it;
            continue;
        }
        expired.push_back({ticket.format, ticket.position, ticket.phase});
        ticket.completed = true;
        // An ad that did not report its opening gets the network name Unknown; Opened and
        // AwaitingReward keep the ticket's network.
        const bool shown = ticket.phase != Phase::Asked;
        due.emplace_back(std::move(ticket.completion),
                         AdShowResult{false, shown ? ticket.network : std::string("Unknown")});
        // A video whose grace time ran out has ended; the others wait for a late report.
        if (ticket.phase == Phase::AwaitingReward) {
            it = tickets_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [completion, result] : due)
        Fire(std::move(completion), result);
    return expired;
}

bool AdShowTracker::InProgress(SupportedAdTypes format) const {
    for (const Ticket& ticket : tickets_)
        if (!ticket.completed && (format == SupportedAdTypes::None || ticket.format == format)) return true;
    return false;
}

}  // namespace OrbToolKit
