/*
 * Cuts a window's client rectangle into the non-overlapping rectangles left after removing each
 * excluded rectangle, applying the cuts one at a time through SubtractRect.
 */
#include "widgets/rect_manage.h"

namespace quorvel {

namespace {

// Edges as half-open spans, so that pieces meet without overlapping.
QRect FromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace

void SubtractRect(const QRect& rect, const QRect& cut, std::vector<QRect>& out) {
    // Only the part of cut inside rect matters, and a cut that misses rect leaves it whole. For
    // rect (0,0,100,100) and cut (20,30,10,10), the pieces are y 0–30 and y 40–100 at full width,
    // plus x 0–20 and x 30–100 between y 30 and 40.
    const QRect common = rect.intersected(cut);
    if (common.isEmpty()) {
        out.push_back(rect);
        return;
    }
    const int left = rect.x(), top = rect.y();
    const int right = left + rect.width(), bottom = top + rect.height();
    const int cutLeft = common.x(), cutTop = common.y();
    const int cutRight = cutLeft + common.width(), cutBottom = cutTop + common.height();
    // Full-width bands above and below, then the two sides of the middle band.
    const QRect pieces[] = {
        FromEdges(left, top, right, cutTop), FromEdges(left, cutBottom, right, bottom),
        FromEdges(left, cutTop, cutLeft, cutBottom), FromEdges(cutRight, cutTop, right, cutBottom)};
    for (const QRect& piece : pieces) {
        if (!piece.isEmpty()) out.push_back(piece);
    }
}

int CRectManage::AddExcluded(int x, int width, int y, int height) {
    // The arguments come in the order x, width, y, height, unlike QRect's constructor.
    if (width <= 0 || height <= 0) return kEmptyRect;
    excluded_.emplace_back(x, y, width, height);
    return 0;
}

int CRectManage::ComputeRegion() {
    paintRegion_.clear();
    if (clientRect_.isEmpty()) return kClientEmpty;
    paintRegion_.push_back(clientRect_);
    if (excluded_.empty()) return kNothingExcluded;
    std::vector<QRect> next;
    for (const QRect& cut : excluded_) {
        next.clear();
        // Every current piece is cut by the next excluded rectangle. The order of the cuts changes
        // how the pieces are split, but not the area they cover.
        for (const QRect& piece : paintRegion_)
            SubtractRect(piece, cut, next);
        paintRegion_.swap(next);
    }
    return kRegionCut;
}

}  // namespace quorvel
