#pragma once

#include <utility>

namespace quorvel {

// Where a replaceable presenter lives: the default, or the replacement a test put in place.
template <class Presenter>
class CPresenterSlot {
public:
    explicit CPresenterSlot(Presenter& fallback) : fallback_(fallback) {}

    Presenter& Get() const { return replacement_ != nullptr ? *replacement_ : fallback_; }
    // Puts a presenter in place (null: the default) and returns the one it replaces.
    Presenter* Replace(Presenter* replacement) { return std::exchange(replacement_, replacement); }

private:
    Presenter& fallback_;
    Presenter* replacement_ = nullptr;
};

}  // namespace quorvel
