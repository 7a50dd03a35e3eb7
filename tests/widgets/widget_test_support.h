#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <ostream>
#include <vector>

#include "widgets/ui_scale.h"
#include "widgets/window_id.h"
#include "widgets/window_message.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace quorvel::test {

struct CMessage {
    unsigned msg;
    uintptr_t wParam;
    intptr_t lParam;
    bool operator==(const CMessage&) const = default;
};

// A window that owns controls in a test: it records the messages that reach it through
// the event queue and the commands of its children.
class COwnerWindow : public CMessageWindow<QWidget>, public CCommandTarget {
public:
    COwnerWindow() { resize(400, 300); }

    void OnCommand(int id) override { commands.push_back(id); }
    // Delivers what was posted so far.
    void Deliver() { QCoreApplication::sendPostedEvents(); }
    // Messages of one number, in order.
    std::vector<CMessage> Received(unsigned msg) const {
        std::vector<CMessage> found;
        for (const CMessage& m : messages) {
            if (m.msg == msg) found.push_back(m);
        }
        return found;
    }

    std::vector<CMessage> messages;
    std::vector<int> commands;

protected:
    intptr_t OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) override {
        messages.push_back({msg, wParam, lParam});
        return 0;
    }
};

// Sets the layout scale factors for one test and restores them afterwards.
class CScaleScope {
public:
    CScaleScope(double x, double y) : x_(g_ScaleX), y_(g_ScaleY), xy_(g_ScaleXY) {
        g_ScaleX = x;
        g_ScaleY = y;
        g_ScaleXY = 0.5 * x + 0.5 * y;
    }
    ~CScaleScope() {
        g_ScaleX = x_;
        g_ScaleY = y_;
        g_ScaleXY = xy_;
    }
    CScaleScope(const CScaleScope&) = delete;
    CScaleScope& operator=(const CScaleScope&) = delete;

private:
    double x_, y_, xy_;
};

// An owner window on screen with its controls; the pointer starts away from it, so the
// first move onto a control is a real move.
class COwnerTest : public ::testing::Test {
protected:
    COwnerTest() { QCursor::setPos(-100, -100); }

    void Show(QWidget& control, const QRect& place) {
        control.setGeometry(place);
        control.show();
        owner.show();
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    }

    COwnerWindow owner;
};

inline QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels of image inside area whose colour is within tolerance of color.
inline int CountNear(const QImage& image, const QRect& area, QRgb color, int tolerance = 8) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(color)) <= tolerance &&
                std::abs(qGreen(p) - qGreen(color)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(color)) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

inline bool Near(QRgb a, QRgb b, int tolerance = 8) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace quorvel::test
