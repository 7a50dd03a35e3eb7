// Painting of the grid: everything into an off-screen image, copied to the window at the end.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "grid/my_lst_ctrl.h"
#include "widgets/offscreen_image.h"
#include "widgets/text_format.h"

namespace quorvel {

namespace {

const QColor kBorderColor = QColor::fromRgba(0xFF585756);
const QColor kHeaderFill = QColor::fromRgba(0xFFF1F4F9);
const QColor kGradientTop = QColor::fromRgba(0xFFAAABAC);
const QColor kGradientBottom = QColor::fromRgba(0xFFBABBBC);
const QColor kHeaderText(0x39, 0x45, 0x65);
const QColor kGridLine(0xB1, 0xB1, 0xB1);
const QColor kHeaderBottomLine(0xC5, 0xC5, 0xC5);
const QColor kRowLine(0xE2, 0xE4, 0xE8);
const QColor kSelectedRow(0xC0, 0xE5, 0xD2);
const QColor kNormalRow(0xFF, 0xFF, 0xFE);
// The running step's row: a warm fill and a bar at its left edge, so it stands apart from
// the (green) selection, and shows its bar over it.
const QColor kMarkedRow(0xFF, 0xF1, 0xD0);
const QColor kMarkedBar(0xE0, 0x8A, 0x00);
constexpr int kMarkedBarWidth = 5;
const QColor kTriangle(0x5C, 0x67, 0x82);
const QColor kTrack(0xF0, 0xF1, 0xF3);
const QColor kThumb(0xC3, 0xC7, 0xCE);
const QColor kThumbDragged(0x9A, 0xA0, 0xAB);
// Empty-grid lines closer than this to the body's bottom are left out.
constexpr int kEmptyLineMargin = 8;
// A cell never shows more characters than this; a longer text is cut with an ellipsis
// anyway, and measuring megabytes of pasted text on every paint would stall the window.
constexpr qsizetype kMaxPaintedChars = 512;
// Check box frames: unchecked, checked, unchecked read-only, checked read-only.
constexpr int kFrameReadOnly = 2;

void VerticalLine(QPainter& painter, int x, int top, int bottom, const QColor& color) {
    // The height counts both end pixels: top 10 and bottom 37 fill 28 pixels.
    painter.fillRect(QRect(x, top, 1, bottom - top + 1), color);
}

}  // namespace

void CMyLstCtrl::paintEvent(QPaintEvent*) {
    // The rectangles and scroll bars must be current before anything uses them.
    EnsureLayout();
    COffscreenImage buffer(this);
    QPainter& painter = buffer.Painter();
    painter.setPen(QPen(kBorderColor, kBorder));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // The focus ring is painted after the body and the scroll bars last, so each covers what lies
    // beneath it.
    PaintHeader(painter);
    PaintBody(painter);
    PaintCurrentCell(painter);
    if (hScroll_.Present()) PaintScrollBar(painter, hScroll_, xOffset_);
    if (vScroll_.Present()) PaintScrollBar(painter, vScroll_, yOffset_);
    if (hScroll_.Present() && vScroll_.Present()) {
        // The corner square where the two tracks meet belongs to neither track, so it is filled
        // separately.
        painter.fillRect(QRect(vScroll_.Track().left(), hScroll_.Track().top(),
                               vScroll_.Track().width(), hScroll_.Track().height()),
                         kTrack);
    }
    buffer.CopyTo(this);
}

void CMyLstCtrl::PaintHeader(QPainter& painter) {
    if (headerRect_.isEmpty()) return;
    painter.save();
    painter.setClipRect(headerRect_);
    if (options_.GradientHeader) {
        QLinearGradient gradient(headerRect_.topLeft(), headerRect_.bottomLeft());
        gradient.setColorAt(0, kGradientTop);
        gradient.setColorAt(1, kGradientBottom);
        painter.fillRect(headerRect_, gradient);
    } else {
        painter.fillRect(headerRect_, kHeaderFill);
    }
    painter.setPen(kHeaderText);
    QRect band = headerRect_;
    if (!options_.Title.isEmpty()) {
        painter.setFont(TitleFont());
        // The title sits in the upper part of the header, leaving kTitleBand pixels at the bottom
        // for the column headers.
        DrawFormattedText(painter, headerRect_.adjusted(8, 4, -8, -kTitleBand), options_.Title,
                          kTextLeft | kTextVCenter | kTextSingleLine);
        // The column headers take the bottom kTitleBand pixels, never reaching above the header: a
        // header from 0 to 59 with a band of 28 gives a band starting at 32.
        band.setTop(std::max(headerRect_.top(), headerRect_.bottom() + 1 - kTitleBand));
    }
    painter.setFont(HeaderFont());
    const int columns = model_.ColumnCount();
    const int viewRight = bodyRect_.right();
    for (int column = 0; column < columns; ++column) {
        const ColumnInfo& info = *model_.Column(column);
        // The window x of a column is the band's left plus the column's content position minus the
        // horizontal scroll.
        const int left = band.left() + model_.ColumnLeft(column) - xOffset_;
        // Columns lie left to right, so the first one starting past the view ends the loop;
        // columns scrolled out to the left are skipped.
        if (left > viewRight) break;
        if (left + info.Width < band.left()) continue;
        const QRect cell(left, band.top(), info.Width, band.height());
        painter.fillRect(
            cell, QColor::fromRgb(info.HeaderColorOn ? info.HeaderColor : info.HeaderColorOff));
        painter.setPen(kHeaderText);
        DrawFormattedText(painter, cell.adjusted(4, 0, -4, 0), info.Header, info.HeaderFormat);
        // The last column gets no separator, leaving the border alone at its right.
        if (column < columns - 1)
            VerticalLine(painter, cell.right(), band.top(), band.bottom(), kGridLine);
    }
    // A 2-pixel line over the header's bottom rows separates it from the body.
    painter.fillRect(QRect(headerRect_.left(), headerRect_.bottom() - 1, headerRect_.width(), 2),
                     kHeaderBottomLine);
    painter.restore();
}

void CMyLstCtrl::PaintBody(QPainter& painter) {
    if (bodyRect_.isEmpty()) return;
    painter.save();
    painter.setClipRect(bodyRect_);
    painter.fillRect(bodyRect_, Qt::white);
    const int rows = model_.RowCount();
    // Painting starts at the row holding the view's top; an offset beyond the content gives -1, so
    // no row is painted.
    int row = rows > 0 ? model_.RowAtY(yOffset_) : -1;
    for (; row >= 0 && row < rows; ++row) {
        // Rows whose top lies below the body end the loop.
        if (model_.RowTop(row) - yOffset_ > bodyRect_.height()) break;
        PaintRow(painter, row);
    }
    const int contentBottom = bodyRect_.top() + model_.TotalHeight() - yOffset_;
    // Below the last row, grid lines continue into the empty part when the option asks for them.
    if (options_.EmptyGridLines && contentBottom < bodyRect_.bottom()) {
        // Example: content ending at 100, rows of 28 and a body bottom of 300 give lines at 128,
        // 156, ... 268; 296 is within kEmptyLineMargin and left out.
        for (int y = contentBottom + rowHeight_; y < bodyRect_.bottom() - kEmptyLineMargin;
             y += rowHeight_) {
            painter.fillRect(QRect(bodyRect_.left(), y - 1, bodyRect_.width(), 1), kRowLine);
        }
        for (int column = 0; column + 1 < model_.ColumnCount(); ++column) {
            // The -1 puts the line on the column's last pixel, where PaintRow draws its separator
            // at rect.right().
            const int x = bodyRect_.left() + model_.ColumnLeft(column + 1) - xOffset_ - 1;
            VerticalLine(painter, x, contentBottom, bodyRect_.bottom(), kGridLine);
        }
    }
    painter.restore();
}

void CMyLstCtrl::PaintRow(QPainter& painter, int row) {
    const CGridModel::Row& entry = *model_.RowAt(row);
    const QRect band(bodyRect_.left(), bodyRect_.top() + model_.RowTop(row) - yOffset_,
                     bodyRect_.width(), entry.State.Height);
    // The selection fill takes precedence over the marked fill; the marked bar is added afterwards
    // over either.
    const bool selected = entry.State.Selected && options_.HighlightSelection;
    const bool marked = row == markedRow_;
    painter.fillRect(band, selected ? kSelectedRow : marked ? kMarkedRow : kNormalRow);
    painter.setFont(Font());
    const int columns = model_.ColumnCount();
    for (int column = 0; column < columns; ++column) {
        const ColumnInfo& info = *model_.Column(column);
        const int left = bodyRect_.left() + model_.ColumnLeft(column) - xOffset_;
        if (left > bodyRect_.right()) break;
        if (left + info.Width < bodyRect_.left()) continue;
        const QRect rect(left, band.top(), info.Width, band.height());
        const CellInfo& cell = entry.Cells[static_cast<size_t>(column)];
        // A cell is painted read-only when editing is off, or its row, its column or the cell
        // itself is locked or disabled.
        const bool readOnly = !editEnabled_ || entry.State.Locked || info.Locked || cell.Disabled;
        PaintCell(painter, cell, rect, readOnly);
        if (cell.Kind.ListKind) {
            const int w = info.TriangleWidth, h = info.TriangleHeight;
            // The triangle's right tip stays at least 4 pixels inside the cell's right edge.
            const int right = rect.right() - std::max(4, info.InsetLeft);
            const int middle = rect.center().y();
            // Top-left, top-right and bottom-middle points form a downward triangle: with w 12, h
            // 8, right 100 and middle 50 they are (88,46), (100,46) and (94,54).
            const QPointF triangle[] = {QPointF(right - w, middle - h / 2.0),
                                        QPointF(right, middle - h / 2.0),
                                        QPointF(right - w / 2.0, middle + h / 2.0)};
            painter.setPen(Qt::NoPen);
            painter.setBrush(kTriangle);
            painter.drawPolygon(triangle, 3);
        }
        if (column < columns - 1)
            VerticalLine(painter, rect.right(), rect.top(), rect.bottom(), kGridLine);
    }
    painter.fillRect(QRect(band.left(), band.bottom(), band.width(), 1), kRowLine);
    // The bar is painted last, so it shows over the row fill, the cells and a selection.
    if (marked)
        painter.fillRect(QRect(band.left(), band.top(), kMarkedBarWidth, band.height()),
                         kMarkedBar);
}

void CMyLstCtrl::PaintCell(QPainter& painter, const CellInfo& cell, const QRect& rect,
                           bool readOnly) {
    // The 1-pixel inset leaves the grid lines visible around a read-only fill.
    if (readOnly)
        painter.fillRect(rect.adjusted(1, 1, -1, -1), QColor::fromRgb(cell.ReadOnlyColor));
    if (cell.Kind.CheckKind) {
        QSizeF frame = checkBox_.FrameSize();
        // The frame is scaled down to fit the row with 2 pixels above and below, never enlarged: a
        // frame 24 high in a 20-pixel row is scaled by 16/24.
        const qreal fit = std::min(1.0, (rect.height() - 4.0) / std::max(1.0, frame.height()));
        frame *= fit;
        const QRectF target(rect.center().x() - frame.width() / 2.0 + 0.5,
                            rect.center().y() - frame.height() / 2.0 + 0.5, frame.width(),
                            frame.height());
        // Frame index: 0 unchecked, 1 checked, plus kFrameReadOnly when read-only, so a checked
        // read-only cell draws frame 3.
        checkBox_.DrawFrame(painter, (cell.Checked ? 1 : 0) + (readOnly ? kFrameReadOnly : 0),
                            target);
        return;
    }
    if (cell.Kind.SwatchKind) {
        const QRectF swatch(rect.center().x() - cell.SwatchWidth / 2.0 + 0.5,
                            rect.center().y() - cell.SwatchHeight / 2.0 + 0.5, cell.SwatchWidth,
                            cell.SwatchHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(cell.SwatchColor));
        painter.drawRoundedRect(swatch, cell.SwatchRadius, cell.SwatchRadius);
        return;
    }
    painter.setPen(TextColor());
    // Only the first kMaxPaintedChars characters reach the text drawing; the text keeps 2 more
    // pixels from the left edge than the left inset alone.
    DrawFormattedText(painter, rect.adjusted(cell.InsetLeft + 2, 0, -cell.InsetRight, 0),
                      cell.Text.left(kMaxPaintedChars), cell.Format);
}

void CMyLstCtrl::PaintScrollBar(QPainter& painter, const CGridScrollBar& bar, int offset) {
    painter.fillRect(bar.Track(), kTrack);
    // The thumb sits 2 pixels inside the track, and a radius of half its short side rounds its
    // ends fully.
    const QRectF thumb = QRectF(bar.Thumb(offset)).adjusted(2, 2, -2, -2);
    const qreal radius = std::min(thumb.width(), thumb.height()) / 2.0;
    painter.setPen(Qt::NoPen);
    // The thumb is painted darker while it is being dragged.
    painter.setBrush(bar.Dragging() ? kThumbDragged : kThumb);
    painter.drawRoundedRect(thumb, radius, radius);
}

}  // namespace quorvel
