#pragma once

#include <QRect>
#include <vector>

namespace quorvel {

// The places of a window's children and the rest of its client area (the paint region),
// as the layouts record them.
class CRectManage {
public:
    // AddExcluded result for an empty rectangle.
    static constexpr int kEmptyRect = -1;
    // ComputeRegion results.
    static constexpr int kRegionCut = 0;
    static constexpr int kClientEmpty = 1;
    static constexpr int kNothingExcluded = 2;

    // Appends (x, y, x + width, y + height); kEmptyRect when it has no area.
    int AddExcluded(int x, int width, int y, int height);
    int AddExcluded(const QRect& rect) {
        return AddExcluded(rect.x(), rect.width(), rect.y(), rect.height());
    }
    void ClearExcluded() { excluded_.clear(); }
    // The paint region: the client rectangle minus every excluded rectangle, as
    // non-overlapping rectangles.
    int ComputeRegion();

    void SetClientRect(const QRect& rect) { clientRect_ = rect; }
    const QRect& ClientRect() const { return clientRect_; }
    const std::vector<QRect>& Excluded() const { return excluded_; }
    const std::vector<QRect>& PaintRegion() const { return paintRegion_; }

private:
    QRect clientRect_;
    std::vector<QRect> excluded_;
    std::vector<QRect> paintRegion_;
};

// Appends to out the parts of rect outside cut, as at most four non-overlapping pieces.
void SubtractRect(const QRect& rect, const QRect& cut, std::vector<QRect>& out);

}  // namespace quorvel
