#pragma once
// WalkCopy<T>: walks a copy of a list that may change while it is walked (the callbacks of a walk
// may add or remove items), keeping the copy's storage across walks, so that walking a list every
// frame allocates nothing once the copy has held that many items. A walk begun inside another (a
// callback walking the same list again) takes a copy of its own.

#include <vector>

namespace engine {

template <class T>
class WalkCopy {
public:
    // Calls visit(item) for each item of `items` as they are now.
    template <class Visit>
    void Walk(const std::vector<T>& items, Visit&& visit) {
        if (walking_) {
            const std::vector<T> copy = items;
            for (const T& item : copy)
                visit(item);
            return;
        }
        walking_ = true;
        struct Done {
            WalkCopy& self;
            ~Done() {
                self.copy_.clear();
                self.walking_ = false;
            }
        } done{*this};
        copy_.assign(items.begin(), items.end());
        for (const T& item : copy_)
            visit(item);
    }

private:
    std::vector<T> copy_;
    bool walking_ = false;
};

}  // namespace engine
