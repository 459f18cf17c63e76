#pragma once
// The data list behind a SnapScrollList: the entries it shows, of any type the game chooses.
// The list view holds the data list it is attached to (shared ownership); a cell reads its entry
// through As<Entry>().

#include <vector>

namespace engine {

template <class Entry>
class SnapListData;

class SnapListDataBase {
public:
    virtual ~SnapListDataBase() = default;
    virtual int Count() const = 0;

    // This data list as a list of `Entry`, or null when it holds another type.
    template <class Entry>
    const SnapListData<Entry>* As() const {
        return dynamic_cast<const SnapListData<Entry>*>(this);
    }
};

template <class Entry>
class SnapListData : public SnapListDataBase {
public:
    void ClearData() { entries_.clear(); }
    void AddData(Entry entry) { entries_.push_back(std::move(entry)); }
    int Count() const override { return static_cast<int>(entries_.size()); }
    // `index` must be in [0, Count()).
    const Entry& Get(int index) const { return entries_.at(static_cast<size_t>(index)); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
