#pragma once

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "charts/crv_panel_setup.h"
#include "charts/gene_crv.h"

namespace quorvel::test {

// A speed view as the panel shows it, 1000 x 360 pixels, on screen.
class CViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpPanelCrv(view, CrvPanelView::Speed, 300);
        view.resize(1000, 360);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QWindow* Window() { return view.windowHandle(); }
    void Press(QPoint at) { QTest::mousePress(Window(), Qt::LeftButton, {}, at); }
    void MoveTo(QPoint at) { QTest::mouseMove(Window(), at); }
    void Release(QPoint at) { QTest::mouseRelease(Window(), Qt::LeftButton, {}, at); }
    void Drag(QPoint from, QPoint to) {
        Press(from);
        MoveTo((from + to) / 2);
        MoveTo(to);
        Release(to);
    }
    // A wheel turn by delta (120 a notch; positive away from the user).
    void Wheel(int delta) {
        const QPointF at(500, 200);
        QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    }

    CGeneCrv view;
};

}  // namespace quorvel::test
