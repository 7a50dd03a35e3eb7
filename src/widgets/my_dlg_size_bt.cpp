#include "widgets/my_dlg_size_bt.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

// A logical coordinate moved onto the nearest device pixel boundary.
qreal Snap(qreal logical, qreal ratio) {
    return std::round(logical * ratio) / ratio;
}

// A frame of whole device pixels, as thick as one logical pixel, drawn as four bars so
// that smoothing leaves its edges sharp.
void DrawCrispFrame(QPainter& painter, const QRectF& frame, qreal ratio) {
    const qreal t = std::max(1.0, std::round(ratio)) / ratio;
    const QColor white(Qt::white);
    painter.fillRect(QRectF(frame.left(), frame.top(), frame.width(), t), white);
    painter.fillRect(QRectF(frame.left(), frame.bottom() - t, frame.width(), t), white);
    painter.fillRect(QRectF(frame.left(), frame.top() + t, t, frame.height() - 2 * t), white);
    painter.fillRect(QRectF(frame.right() - t, frame.top() + t, t, frame.height() - 2 * t), white);
}

}  // namespace

CMyDlgSizeBt::CMyDlgSizeBt(QWidget* parent, int id, int kind) : CMyBt(parent, id), kind_(kind) {
    UpdateOpaque();
    SetKind(kind);
}

void CMyDlgSizeBt::SetKind(int kind) {
    kind_ = kind;
    // The glyph has no words: the name says what it does.
    switch (kind_) {
        case kMinimize:
            setAccessibleName(QStringLiteral("minimise"));
            break;
        case kSizeToggle:
            setAccessibleName(QStringLiteral("maximise or restore"));
            break;
        case kClose:
            setAccessibleName(QStringLiteral("close"));
            break;
        default:
            setAccessibleName(QString());
            break;
    }
    update();
}

void CMyDlgSizeBt::DrawFace(QPainter& painter) {
    if (State() != kNormal) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(Look().fill[State()]));
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    // On a pixel boundary, so that the two-pixel strokes cover whole pixels.
    const QPointF center(Snap(width() / 2.0, ratio), Snap(height() / 2.0, ratio));
    const qreal halfW = Snap(6 * g_ScaleX, ratio), halfH = Snap(6 * g_ScaleY, ratio);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::FlatCap));
    switch (kind_) {
        case kMinimize:
            painter.drawLine(QPointF(center.x() - halfW, center.y()),
                             QPointF(center.x() + halfW, center.y()));
            break;
        case kSizeToggle: {
            const QRectF outer(center.x() - halfW, center.y() - halfH, 2 * halfW, 2 * halfH);
            const qreal t = std::max(1.0, std::round(ratio)) / ratio;
            DrawCrispFrame(painter, outer, ratio);
            DrawCrispFrame(painter, outer.adjusted(t, t, -t, -t), ratio);
            break;
        }
        case kClose:
            painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(center + QPointF(-6, -6), center + QPointF(6, 6));
            painter.drawLine(center + QPointF(-6, 6), center + QPointF(6, -6));
            break;
        default:
            break;
    }
}

}  // namespace quorvel
