#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>

namespace quorvel {

// An ordered list of values that grows at the tail. With the limit enforced, appending beyond
// the count limit drops the oldest values. Values live in blocks (as std::deque keeps them),
// so a list of millions of curve points costs no heap node per value. Not thread-safe: the
// owner serialises writers against readers.
template <class T>
class CNodeList {
public:
    using iterator = typename std::deque<T>::iterator;
    using const_iterator = typename std::deque<T>::const_iterator;

    explicit CNodeList(int32_t countLimit = 100, bool limitEnforced = false)
        : countLimit_(countLimit), limitEnforced_(limitEnforced) {}

    void Append(T value) {
        items_.push_back(std::move(value));
        DropOverLimit();
    }

    // Gives the memory back too: a cleared curve must not keep days of points reserved.
    void Clear() { std::deque<T>().swap(items_); }

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    int32_t CountLimit() const { return countLimit_; }
    bool LimitEnforced() const { return limitEnforced_; }

    // Enforcing a limit below the current count drops the oldest values at once.
    void SetLimit(int32_t countLimit, bool limitEnforced) {
        countLimit_ = countLimit;
        limitEnforced_ = limitEnforced;
        DropOverLimit();
    }

    // The value at a position counted from the head; null outside the list.
    const T* At(int32_t index) const {
        return index >= 0 && index < Count() ? &items_[static_cast<size_t>(index)] : nullptr;
    }
    T* At(int32_t index) {
        return index >= 0 && index < Count() ? &items_[static_cast<size_t>(index)] : nullptr;
    }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    void DropOverLimit() {
        if (!limitEnforced_) return;
        const size_t keep = static_cast<size_t>(std::max(countLimit_, 0));
        while (items_.size() > keep)
            items_.pop_front();
    }

    std::deque<T> items_;
    int32_t countLimit_;
    bool limitEnforced_;
};

}  // namespace quorvel
