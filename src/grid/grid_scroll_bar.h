#pragma once

#include <QRect>

namespace quorvel {

// One of the grid's own scroll bars: a track with a thumb whose length shows the visible
// share of the content. Offsets are content pixels scrolled out; the thumb stops at both
// ends of its track.
class CGridScrollBar {
public:
    static constexpr int kMinThumb = 16;

    explicit CGridScrollBar(bool vertical) : vertical_(vertical) {}

    // The track and the two lengths; the bar is present when the content exceeds the view.
    void Set(const QRect& track, int content, int view);
    bool Present() const { return content_ > view_ && !track_.isEmpty(); }
    const QRect& Track() const { return track_; }
    int MaxOffset() const { return content_ > view_ ? content_ - view_ : 0; }
    QRect Thumb(int offset) const;
    // The offset that puts the thumb's start at pos pixels along the track.
    int OffsetForThumbAt(int pos) const;

    // Dragging the thumb with the left button.
    void BeginDrag(int pointer, int offset);
    // The offset for the pointer's position along the bar.
    int DragTo(int pointer) const;
    void EndDrag() { dragging_ = false; }
    bool Dragging() const { return dragging_; }

    // Position along the bar's direction.
    int Along(const QPoint& point) const { return vertical_ ? point.y() : point.x(); }

private:
    int TrackLength() const { return vertical_ ? track_.height() : track_.width(); }
    int ThumbLength() const;
    int ThumbPos(int offset) const;

    bool vertical_;
    QRect track_;
    int content_ = 0;
    int view_ = 0;
    bool dragging_ = false;
    int dragPointer_ = 0;
    int dragThumb_ = 0;
};

}  // namespace quorvel
