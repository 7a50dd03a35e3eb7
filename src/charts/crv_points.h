#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace quorvel {

// The points of one curve, in order of arrival. Samples (x = index + 1) keep only their y;
// once a point with its own x arrives, every point keeps its x. Values live in fixed-size
// chunks, so growing never copies and the memory stays close to the values themselves,
// and a minimum and maximum per block of points lets a long curve be drawn from a summary.
class CCrvPoints {
public:
    static constexpr size_t kBlock = 16;       // points summarised together
    static constexpr size_t kChunk = 1 << 12;  // values per allocation

    struct CRange {
        double min, max;
    };

    void AppendSample(double y);
    // count empty sample positions (y is NaN): time without samples, which a curve is not
    // drawn across.
    void AppendGap(size_t count);
    void Append(double x, double y);
    void Clear();

    size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // True while every point's x is its index + 1.
    bool ImplicitX() const { return xs_.Empty(); }
    double X(size_t i) const { return ImplicitX() ? static_cast<double>(i + 1) : xs_[i]; }
    double Y(size_t i) const { return ys_[i]; }
    // Smallest and largest x of all points; meaningless when empty.
    CRange XRange() const { return xRange_; }
    // Smallest and largest y of the points first .. last - 1 (first < last <= Count()),
    // leaving out empty positions; min > max when all of them are empty.
    CRange YRange(size_t first, size_t last) const;

    // Bytes held for the points, summaries included.
    size_t MemoryBytes() const;

private:
    class CChunked {
    public:
        void Push(double v);
        void Clear();
        bool Empty() const { return size_ == 0; }
        size_t Size() const { return size_; }
        double operator[](size_t i) const { return (*chunks_[i / kChunk])[i % kChunk]; }
        // The values from i to the end of its chunk.
        const double* From(size_t i) const { return chunks_[i / kChunk]->data() + i % kChunk; }
        size_t MemoryBytes() const;

    private:
        std::vector<std::unique_ptr<std::array<double, kChunk>>> chunks_;
        size_t size_ = 0;
    };

    CRange ScanY(size_t first, size_t last) const;

    CChunked ys_;
    CChunked xs_;  // empty while x is implied
    std::vector<CRange> blocks_;
    CRange xRange_{0, 0};
    size_t count_ = 0;
};

}  // namespace quorvel
