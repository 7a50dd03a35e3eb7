/*
 * Draws and measures text under a bit set of layout flags. Single-line text goes through
 * QPainter::drawText, with line breaks turned into spaces and an optional end ellipsis. Other text
 * goes through a QTextLayout whose lines are stacked at the given width, then placed vertically in
 * the rectangle and clipped to it. MeasureFormattedText uses the same two paths, so a measured
 * height matches what is drawn at that width.
 */
#include "widgets/text_format.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

Qt::Alignment HorizontalAlignment(int format) {
    // Centre wins over right when both flags are set.
    if (format & kTextCenter) return Qt::AlignHCenter;
    if (format & kTextRight) return Qt::AlignRight;
    return Qt::AlignLeft;
}

Qt::Alignment VerticalAlignment(int format) {
    if (format & kTextVCenter) return Qt::AlignVCenter;
    if (format & kTextBottom) return Qt::AlignBottom;
    return Qt::AlignTop;
}

// One line: line breaks do not break it.
QString SingleLineText(QString text) {
    // A CR LF pair becomes two spaces.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString MultiLineText(QString text) {
    text.remove(QLatin1Char('\r'));
    // QTextLayout breaks lines at QChar::LineSeparator, so each newline becomes one.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// Lays the text out in lines of the given width; returns the height of all lines.
qreal LayOut(QTextLayout& layout, int width, int format) {
    QTextOption option(HorizontalAlignment(format));
    if (!(format & kTextWordBreak)) {
        option.setWrapMode(QTextOption::NoWrap);
    } else if (format & kTextEditControl) {
        // The edit-control flag also allows breaks inside a word that is too long for the width.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    } else {
        option.setWrapMode(QTextOption::WordWrap);
    }
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    // createLine returns an invalid line once all the text is placed. Each line is given the full
    // width and set below the one before it.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

void DrawSingleLine(QPainter& painter, const QRect& rect, const QString& text, int format) {
    QString line = SingleLineText(text);
    if (format & kTextEndEllipsis) {
        line = painter.fontMetrics().elidedText(line, Qt::ElideRight, rect.width());
    }
    painter.drawText(
        rect, int(HorizontalAlignment(format) | VerticalAlignment(format)) | Qt::TextSingleLine,
        line);
}

void DrawLines(QPainter& painter, const QRect& rect, const QString& text, int format) {
    QTextLayout layout(MultiLineText(text), painter.font(), painter.device());
    const qreal height = LayOut(layout, rect.width(), format);
    qreal top = rect.top();
    if (format & kTextVCenter) {
        // The offset is negative when the text is taller than the rectangle, so centred text
        // overflows both edges and the clip cuts it off.
        top += (rect.height() - height) / 2;
    } else if (format & kTextBottom) {
        top += rect.height() - height;
    }
    painter.save();
    // IntersectClip keeps any clip the caller has already set.
    painter.setClipRect(rect, Qt::IntersectClip);
    layout.draw(&painter, QPointF(rect.left(), top));
    painter.restore();
}

}  // namespace

void DrawFormattedText(QPainter& painter, const QRect& rect, const QString& text, int format) {
    if (text.isEmpty() || rect.isEmpty()) return;
    if (format & kTextSingleLine) {
        DrawSingleLine(painter, rect, text, format);
    } else {
        DrawLines(painter, rect, text, format);
    }
}

QSize MeasureFormattedText(const QFont& font, int width, const QString& text, int format) {
    if (format & kTextSingleLine) {
        const QFontMetrics metrics(font);
        // Single-line measuring ignores width and returns the advance of the text without any
        // ellipsis, with a height of one line.
        return QSize(metrics.horizontalAdvance(SingleLineText(text)), metrics.height());
    }
    QTextLayout layout(MultiLineText(text), font);
    const qreal height = LayOut(layout, width, format);
    int widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        widest = std::max(widest, int(std::ceil(layout.lineAt(i).naturalTextWidth())));
    }
    return QSize(widest, int(std::ceil(height)));
}

}  // namespace quorvel
