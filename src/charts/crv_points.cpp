/*
 * Fills and reads the storage of CCrvPoints. Each Append writes y, writes x only once some x broke
 * the index + 1 pattern, folds y into the current block's minimum and maximum, and widens the x
 * range; YRange then answers from whole-block summaries and scans only the partial blocks at its
 * ends.
 */
#include "charts/crv_points.h"

#include <algorithm>
#include <limits>

namespace quorvel {

namespace {
// What a range of empty positions gives; merging a value into it gives that value, and
// std::min / std::max with a NaN second argument keep the first.
constexpr CCrvPoints::CRange kNoRange{std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity()};
}  // namespace

void CCrvPoints::CChunked::Push(double v) {
    // A new chunk begins at every multiple of kChunk: the 4097th value is the first of the second
    // chunk.
    if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<std::array<double, kChunk>>());
    (*chunks_.back())[size_ % kChunk] = v;
    ++size_;
}

void CCrvPoints::CChunked::Clear() {
    chunks_.clear();
    // shrink_to_fit also frees the array of chunk pointers.
    chunks_.shrink_to_fit();
    size_ = 0;
}

size_t CCrvPoints::CChunked::MemoryBytes() const {
    return chunks_.size() * sizeof(std::array<double, kChunk>) +
           chunks_.capacity() * sizeof(chunks_[0]);
}

void CCrvPoints::AppendSample(double y) {
    // An x of count + 1 keeps the curve implicit.
    Append(static_cast<double>(count_ + 1), y);
}

void CCrvPoints::AppendGap(size_t count) {
    for (size_t i = 0; i < count; ++i)
        AppendSample(std::numeric_limits<double>::quiet_NaN());
}

void CCrvPoints::Append(double x, double y) {
    // After three samples, Append(10, y) first stores the xs 1, 2, 3 and then 10.
    const bool implicit = ImplicitX() && x == static_cast<double>(count_ + 1);
    if (!implicit && ImplicitX()) {
        // The first point with an x of its own: from now on every x is kept.
        for (size_t i = 0; i < count_; ++i)
            xs_.Push(static_cast<double>(i + 1));
    }
    if (!ImplicitX() || !implicit) xs_.Push(x);
    ys_.Push(y);
    // A block opens every kBlock points, starting empty so that a NaN y does not enter it.
    if (count_ % kBlock == 0) blocks_.push_back(kNoRange);
    blocks_.back().min = std::min(blocks_.back().min, y);
    blocks_.back().max = std::max(blocks_.back().max, y);
    xRange_ =
        count_ == 0 ? CRange{x, x} : CRange{std::min(xRange_.min, x), std::max(xRange_.max, x)};
    ++count_;
}

void CCrvPoints::Clear() {
    ys_.Clear();
    xs_.Clear();
    blocks_.clear();
    blocks_.shrink_to_fit();
    xRange_ = {0, 0};
    count_ = 0;
}

CCrvPoints::CRange CCrvPoints::ScanY(size_t first, size_t last) const {
    CRange r = kNoRange;
    while (first < last) {
        // A run of values inside one chunk, scanned through a plain pointer.
        const size_t run = std::min(last - first, kChunk - first % kChunk);
        const double* y = ys_.From(first);
        for (size_t i = 0; i < run; ++i) {
            r.min = std::min(r.min, y[i]);
            r.max = std::max(r.max, y[i]);
        }
        first += run;
    }
    return r;
}

CCrvPoints::CRange CCrvPoints::YRange(size_t first, size_t last) const {
    // With first 5 and last 50: whole blocks 1 and 2 (points 16 to 47), then scans of points 5 to
    // 15 and 48 to 49.
    const size_t firstWhole = (first + kBlock - 1) / kBlock;
    const size_t lastWhole = last / kBlock;
    // No whole block lies inside, so every value is scanned.
    if (firstWhole >= lastWhole) return ScanY(first, last);
    CRange r = blocks_[firstWhole];
    for (size_t b = firstWhole + 1; b < lastWhole; ++b) {
        r.min = std::min(r.min, blocks_[b].min);
        r.max = std::max(r.max, blocks_[b].max);
    }
    const auto merge = [&r](CRange part) {
        r.min = std::min(r.min, part.min);
        r.max = std::max(r.max, part.max);
    };
    if (first < firstWhole * kBlock) merge(ScanY(first, firstWhole * kBlock));
    if (lastWhole * kBlock < last) merge(ScanY(lastWhole * kBlock, last));
    return r;
}

size_t CCrvPoints::MemoryBytes() const {
    return ys_.MemoryBytes() + xs_.MemoryBytes() + blocks_.capacity() * sizeof(CRange);
}

}  // namespace quorvel
