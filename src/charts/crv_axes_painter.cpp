/*
 * Paints everything of a curve view except its curves, in a fixed order: margins, plot fill, grid,
 * frame, labels and titles, so each later layer lies on top of the earlier ones. DrawAxes derives
 * the plot box from the look's margins and builds one CPlotMap from it, which the grid and label
 * helpers share, so lines and labels land on the same pixels. The painter's font, pen, brush and
 * background mode are left as the last step set them.
 */
#include "charts/crv_axes_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace quorvel {

namespace {

constexpr int kLabelGap = 10;  // between a label and the plot, and a title and its edge

void DrawGrid(QPainter& painter, const CCrvScale& scale, const CCrvLook& look, const CPlotMap& map,
              const CPlotBox& box) {
    if (look.HGridOn) {
        for (const CGridLine& line : YGridLines(scale, map)) {
            // A heavy line is twice the look's width, and the rectangle starts w / 2 before the
            // line's pixel, so a width of 2 covers pixel - 1 and pixel. The one-pixel inset on
            // each side keeps the grid off the frame's columns.
            const int w = line.heavy ? 2 * look.HGridWidth : look.HGridWidth;
            painter.fillRect(QRect(box.left + 1, line.pixel - w / 2, box.Width() - 2, w),
                             QColor(look.HGridColor));
        }
    }
    if (look.VGridOn) {
        for (const CGridLine& line : XGridLines(scale, map)) {
            const int w = line.heavy ? 2 * look.VGridWidth : look.VGridWidth;
            painter.fillRect(QRect(line.pixel - w / 2, box.top + 1, w, box.Height() - 2),
                             QColor(look.VGridColor));
        }
    }
}

void DrawLabels(QPainter& painter, const CCrvScale& scale, const CCrvFtSet& fonts,
                const CPlotMap& map, const CPlotBox& box, QSize size) {
    painter.setFont(fonts.label.Font());
    const QFontMetrics metrics(fonts.label.Font());
    const int h = metrics.height();
    painter.setPen(QColor(CCrvLook::kXLabelColor));
    for (const CAxisLabel& label : XLabels(scale, map)) {
        const QString text = QString::fromStdString(label.text);
        // With a text 40 pixels wide centred on pixel 10, left = clamp(-10, 0, width - 40) = 0; in
        // a window narrower than the text the upper bound is 0.
        const int w = metrics.horizontalAdvance(text);
        // Centred on its grid line, but moved in rather than cut at the window's edge.
        const int left = std::clamp(label.pixel - w / 2, 0, std::max(0, size.width() - w));
        painter.drawText(QRect(left, box.bottom + kLabelGap, w, h), Qt::AlignLeft | Qt::AlignTop,
                         text);
    }
    painter.setPen(QColor(CCrvLook::kYLabelColor));
    for (const CAxisLabel& label : YLabels(scale, map)) {
        // The same clamp vertically; the text is right-aligned in the strip between the window's
        // left edge and kLabelGap pixels before the plot.
        const int top = std::clamp(label.pixel - h / 2, 0, std::max(0, size.height() - h));
        painter.drawText(QRect(0, top, box.left - kLabelGap, h), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(label.text));
    }
}

void DrawTitles(QPainter& painter, const CCrvLook& look, const CCrvFtSet& fonts,
                const CPlotBox& box) {
    painter.setFont(fonts.title.Font());
    // Titles sit inside the plot, kLabelGap in from the frame: the x title in the bottom-right
    // corner, the y title in the top-left.
    const QRect inside(box.left + kLabelGap, box.top + kLabelGap, box.Width() - 2 * kLabelGap,
                       box.Height() - 2 * kLabelGap);
    if (!look.XAxisTitle.isEmpty()) {
        painter.setPen(QColor(CCrvLook::kXLabelColor));
        painter.drawText(inside, Qt::AlignRight | Qt::AlignBottom, look.XAxisTitle);
    }
    if (!look.YAxisTitle.isEmpty()) {
        painter.setPen(QColor(CCrvLook::kYLabelColor));
        painter.drawText(inside, Qt::AlignLeft | Qt::AlignTop, look.YAxisTitle);
    }
}

}  // namespace

CPlotBox PlotBoxOf(const CCrvLook& look, int width, int height) {
    return {look.LeftMargin, look.TopMargin, width - look.RightMargin, height - look.BottomMargin};
}

QRect ToRect(const CPlotBox& box) {
    return QRect(box.left, box.top, box.Width(), box.Height());
}

void DrawAxes(QPainter& painter, const CCrvScale& scale, const CCrvLook& look,
              const CCrvFtSet& fonts, QSize size) {
    const CPlotBox box = PlotBoxOf(look, size.width(), size.height());
    const QRect plot = ToRect(box);
    const QRect client(QPoint(0, 0), size);
    // A plot with no area, or one reaching past the client area, gets the whole client filled;
    // with no area nothing else is drawn.
    if (plot.isEmpty() || !client.contains(plot)) {
        painter.fillRect(client, QColor(look.BackColor));
        if (plot.isEmpty()) return;
    } else {
        // Each pixel is filled once: the four margins, then the plot.
        const QColor back(look.BackColor);
        // QRect::bottom() and right() are the last pixel inside, hence the + 1 for the bands below
        // and to the right of the plot.
        painter.fillRect(QRect(0, 0, size.width(), plot.top()), back);
        painter.fillRect(
            QRect(0, plot.bottom() + 1, size.width(), size.height() - plot.bottom() - 1), back);
        painter.fillRect(QRect(0, plot.top(), plot.left(), plot.height()), back);
        painter.fillRect(
            QRect(plot.right() + 1, plot.top(), size.width() - plot.right() - 1, plot.height()),
            back);
    }
    painter.fillRect(plot, QColor(look.PlotColor));
    const CPlotMap map(scale, box);
    DrawGrid(painter, scale, look, map, box);
    painter.setPen(QColor(CCrvLook::kFrameColor));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen's drawRect covers one more column and row than the rectangle's size, so the
    // shrink keeps the frame on the plot's outermost pixels.
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
    painter.setBackgroundMode(Qt::TransparentMode);
    DrawLabels(painter, scale, fonts, map, box, size);
    DrawTitles(painter, look, fonts, box);
}

}  // namespace quorvel
