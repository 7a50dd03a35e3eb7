/*
 * Paints the panels' fixed captions and rounded group frames. Both are given in design units and
 * scaled to the screen with ScaleRect. Each caption is drawn on one line, centred vertically and
 * cut with an ellipsis when it does not fit.
 */
#include "panels/panel_caption.h"

#include <QPainter>

#include "widgets/lang_text.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

QRect Scaled(const QRect& design) {
    return ScaleRect(design.x(), design.y(), design.width(), design.height());
}

}  // namespace

void DrawPanelCaptions(QPainter& painter, std::span<const CPanelCaption> captions) {
    for (const CPanelCaption& caption : captions) {
        DrawFormattedText(painter, Scaled(caption.design), LangText(caption.textId),
                          caption.align | kTextVCenter | kTextSingleLine | kTextEndEllipsis);
    }
}

void DrawGroupBox(QPainter& painter, const QRect& design) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xDD, 0xE3, 0xEA), 1));
    painter.setBrush(QColor(0xF8, 0xFA, 0xFC));
    const qreal radius = ScaleXY(8);
    // The rectangle is inset by half a pixel so the 1 px pen falls on pixel centres and stays
    // inside it.
    painter.drawRoundedRect(QRectF(Scaled(design)).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

}  // namespace quorvel
