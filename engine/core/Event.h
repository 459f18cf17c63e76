#pragma once
// Event<Args...>: a list of subscribers called in subscription order. Subscribe returns a token
// for Unsubscribe. Raising while there are no subscribers does nothing. Subscribers added during
// a Raise are not called by that Raise; subscribers removed during it are skipped. A subscriber that
// throws is logged and the others still run: no failure crosses from one subscriber to the raiser.
// An Event owns copies of its callbacks; anything they capture must outlive the subscription
// (capture Refs, not raw pointers, when the target may be destroyed).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    EventToken Subscribe(Callback callback) {
        EventToken token = ++nextToken_;
        subscribers_->push_back({token, std::make_shared<Callback>(std::move(callback))});
        return token;
    }
    // Unknown or already removed tokens are ignored.
    void Unsubscribe(EventToken token) {
        auto& subs = *subscribers_;
        for (auto it = subs.begin(); it != subs.end(); ++it) {
            if (it->token == token) {
                subs.erase(it);
                return;
            }
        }
    }
    void Clear() { subscribers_->clear(); }
    bool HasSubscribers() const { return !subscribers_->empty(); }
    size_t SubscriberCount() const { return subscribers_->size(); }

    void Raise(Args... args) const {
        if (subscribers_->empty()) return;
        // Snapshot so that callbacks may subscribe or unsubscribe while we iterate; keep the list
        // alive in case a callback destroys the object that owns this event.
        auto keepAlive = subscribers_;
        std::vector<Entry> snapshot = *subscribers_;
        for (const Entry& entry : snapshot) {
            if (!StillSubscribed(*keepAlive, entry.token)) continue;
            CallLoggingExceptions("an event listener", [&] { (*entry.callback)(args...); });
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        EventToken token;
        std::shared_ptr<Callback> callback;
    };
    static bool StillSubscribed(const std::vector<Entry>& subs, EventToken token) {
        for (const Entry& e : subs)
            if (e.token == token) return true;
        return false;
    }
    std::shared_ptr<std::vector<Entry>> subscribers_ = std::make_shared<std::vector<Entry>>();
    EventToken nextToken_ = 0;
};

}  // namespace engine
