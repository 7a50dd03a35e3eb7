/*
 * Maps between a content offset and the thumb's place on the track. The thumb length is track ×
 * view / content, kept at kMinThumb or longer unless the track itself is shorter. The track room
 * beside the thumb is scaled linearly onto 0..MaxOffset in both directions. A drag remembers the
 * pointer and thumb positions at its start.
 */
#include "grid/grid_scroll_bar.h"

#include <algorithm>

namespace quorvel {

void CGridScrollBar::Set(const QRect& track, int content, int view) {
    track_ = track;
    content_ = content;
    view_ = view;
}

int CGridScrollBar::ThumbLength() const {
    const int track = TrackLength();
    if (content_ <= 0) return track;
    // long long keeps the product from overflowing. Example: track 200, view 100 and content 1000
    // give 20; content 10000 gives 2, raised to 16.
    const int length = static_cast<int>(static_cast<long long>(track) * view_ / content_);
    return std::clamp(length, std::min(kMinThumb, track), track);
}

int CGridScrollBar::ThumbPos(int offset) const {
    const int room = TrackLength() - ThumbLength();
    if (MaxOffset() == 0 || room <= 0) return 0;
    return static_cast<int>(static_cast<long long>(std::clamp(offset, 0, MaxOffset())) * room /
                            MaxOffset());
}

QRect CGridScrollBar::Thumb(int offset) const {
    const int pos = ThumbPos(offset);
    if (vertical_) return QRect(track_.left(), track_.top() + pos, track_.width(), ThumbLength());
    return QRect(track_.left() + pos, track_.top(), ThumbLength(), track_.height());
}

int CGridScrollBar::OffsetForThumbAt(int pos) const {
    // Content offset = thumb offset times content over track; with a thumb kept from getting
    // too short, the free track stands for the scrollable content.
    const int room = TrackLength() - ThumbLength();
    if (room <= 0) return 0;
    const int clamped = std::clamp(pos, 0, room);
    return static_cast<int>(static_cast<long long>(clamped) * MaxOffset() / room);
}

void CGridScrollBar::BeginDrag(int pointer, int offset) {
    dragging_ = true;
    dragPointer_ = pointer;
    // DragTo moves the thumb by the pointer's travel from here: a thumb at 40 with the pointer
    // going from 100 to 130 is placed at 70.
    dragThumb_ = ThumbPos(offset);
}

int CGridScrollBar::DragTo(int pointer) const {
    return OffsetForThumbAt(dragThumb_ + pointer - dragPointer_);
}

}  // namespace quorvel
