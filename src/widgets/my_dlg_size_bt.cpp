#include "widgets/my_dlg_size_bt.h"

#include <QPainter>

#include "widgets/ui_scale.h"

namespace quorvel {

CMyDlgSizeBt::CMyDlgSizeBt(QWidget* parent, int id, int kind) : CMyBt(parent, id), kind_(kind) {}

void CMyDlgSizeBt::SetKind(int kind) {
    kind_ = kind;
    update();
}

void CMyDlgSizeBt::DrawFace(QPainter& painter) {
    FillBackground(painter, Look().background);
    if (State() != kNormal) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(Look().fill[State()]));
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    const QPointF center = QRectF(rect()).center();
    const qreal halfW = 6 * g_ScaleX, halfH = 6 * g_ScaleY;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
    switch (kind_) {
        case kMinimize:
            painter.drawLine(QPointF(center.x() - halfW, center.y()),
                             QPointF(center.x() + halfW, center.y()));
            break;
        case kSizeToggle: {
            painter.setPen(QPen(Qt::white, 1.0));
            const QRectF outer(center.x() - halfW, center.y() - halfH, 2 * halfW, 2 * halfH);
            painter.drawRect(outer);
            painter.drawRect(outer.adjusted(1, 1, -1, -1));
            break;
        }
        case kClose:
            painter.drawLine(center + QPointF(-6, -6), center + QPointF(6, 6));
            painter.drawLine(center + QPointF(-6, 6), center + QPointF(6, -6));
            break;
        default:
            break;
    }
}

}  // namespace quorvel
