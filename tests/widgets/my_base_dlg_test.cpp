/*
 * Tests the dialog base class and its fixed initialisation steps, run once and in order. It checks
 * layout on resize, the scaled font, and painting of background, frame and captions. It also
 * checks the kept background picture that transparent children show through, and how much a
 * child's repaint costs. Two test dialogs override the steps: CStepDlg records each step's name,
 * and CBandDlg draws a gradient band, a green block and a coloured square. A paint-event filter
 * records the areas the dialog is asked to repaint.
 */
#include "widgets/my_base_dlg.h"

#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <string>
#include <vector>

#include "widget_test_support.h"
#include "widgets/my_check_bt.h"
#include "widgets/my_dlg_size_bt.h"
#include "widgets/my_ed.h"
#include "widgets/my_st.h"

namespace quorvel {
namespace {

using test::CScaleScope;
using test::Grab;
using test::Near;

// A page that records the steps it runs and places one child.
class CStepDlg : public CMyBaseDlg {
public:
    explicit CStepDlg(Kind kind = Kind::Popup) : CMyBaseDlg(kind) {}

    std::vector<std::string> steps;
    CMySt child;

protected:
    // Each override appends its name to steps, so tests can compare the order and the count of
    // calls.
    void PrepareData() override { steps.push_back("PrepareData"); }
    void LoadValues() override { steps.push_back("LoadValues"); }
    void SetDlgFont() override {
        steps.push_back("SetDlgFont");
        CMyBaseDlg::SetDlgFont();
    }
    void CreatePages() override { steps.push_back("CreatePages"); }
    void PlaceWindow() override {
        steps.push_back("PlaceWindow");
        resize(300, 200);
    }
    void CreateChildren() override {
        steps.push_back("CreateChildren");
        // The child is created with this dialog as its parent.
        child.Create(this, 2245);
    }
    void StyleChildren() override { steps.push_back("StyleChildren"); }
    void LayoutChildren() override {
        steps.push_back("LayoutChildren");
        CMyBaseDlg::LayoutChildren();
        PlaceChild(&child, 100, 50, 100, 100);
        // The region is computed after the child is placed, so its place can be kept out of
        // PaintRegion.
        ComputeRegion();
    }
    void ShowChildren() override {
        steps.push_back("ShowChildren");
        child.show();
    }
    void SetTexts() override { steps.push_back("SetTexts"); }
    void DrawBackground(QPainter& painter) override {
        // Painting in the pen's colour shows which text colour the base class gives the caption
        // hook.
        painter.fillRect(QRect(10, 10, 20, 20), painter.pen().color());
    }
};

TEST(BaseDialog, InitialisationRunsTheStepsOnceInOrder) {
    CStepDlg dlg;
    dlg.show();
    dlg.show();
    dlg.InitDialog();
    const std::vector<std::string> expected = {
        "PrepareData",   "CreatePages",    "CreateChildren", "PlaceWindow", "SetDlgFont",
        "StyleChildren", "LayoutChildren", "LoadValues",     "SetTexts",    "ShowChildren"};
    // Two shows and an explicit InitDialog still yield each step once. PlaceWindow runs after
    // CreateChildren and before SetDlgFont, and ShowChildren runs last.
    EXPECT_EQ(dlg.steps, expected);
    EXPECT_TRUE(dlg.IsInitialized());
}

TEST(BaseDialog, OnlyAnInitialisedDialogLaysOutOnResize) {
    CStepDlg dlg;
    dlg.resize(500, 400);
    QResizeEvent early(QSize(500, 400), QSize(300, 200));
    QCoreApplication::sendEvent(&dlg, &early);
    // Before initialisation a resize event triggers no step at all.
    EXPECT_TRUE(dlg.steps.empty());
    dlg.InitDialog();
    dlg.steps.clear();
    dlg.resize(640, 480);
    QResizeEvent later(QSize(640, 480), QSize(300, 200));
    QCoreApplication::sendEvent(&dlg, &later);
    EXPECT_EQ(dlg.steps, std::vector<std::string>{"LayoutChildren"});
    // After initialisation one LayoutChildren runs, and ClientRect follows the new 640 × 480 size.
    EXPECT_EQ(dlg.ClientRect(), QRect(0, 0, 640, 480));
}

TEST(BaseDialog, DialogFontFollowsTheScale) {
    struct Case {
        double scale;
        int height;
    };
    // At scale 1.0 the font is 18 px. At 0.811 it is 14 px and at 1.5 it is 27 px, while the text
    // colour stays the same.
    for (const Case c : {Case{1.0, 18}, Case{0.811, 14}, Case{1.5, 27}}) {
        CScaleScope scale(c.scale, c.scale);
        CStepDlg dlg;
        dlg.InitDialog();
        EXPECT_EQ(dlg.FontHeight(), c.height) << c.scale;
        EXPECT_EQ(dlg.TextColor(), QColor(86, 86, 86));
    }
}

TEST(BaseDialog, PaintsBackgroundFrameAndCaptionsAroundTheChildren) {
    CStepDlg dlg;
    dlg.frameColor = QColor(209, 153, 226);
    dlg.frameWidth = 2;
    dlg.backgroundColor = QColor(250, 240, 230);
    dlg.show();
    const QImage image = Grab(dlg);
    ASSERT_EQ(image.size(), QSize(300, 200));
    // The frame is 2 px wide: columns 0 and 1 on the left, and rows 198–199 at the bottom, carry
    // the frame colour. The pixel at x = 2 is already background.
    for (const QPoint p : {QPoint(0, 100), QPoint(1, 100), QPoint(299, 50), QPoint(150, 0),
                           QPoint(150, 198), QPoint(298, 199)}) {
        EXPECT_EQ(QColor(image.pixel(p)), dlg.frameColor) << p.x() << "," << p.y();
    }
    EXPECT_EQ(QColor(image.pixel(2, 100)), dlg.backgroundColor);
    EXPECT_EQ(QColor(image.pixel(50, 180)), dlg.backgroundColor);
    // The caption hook draws in the dialog's text colour.
    EXPECT_EQ(QColor(image.pixel(20, 20)), QColor(86, 86, 86));
    // The child's place is not part of the background, yet a transparent child shows the
    // background colour.
    const QRect child = dlg.child.geometry();
    EXPECT_EQ(child, QRect(100, 50, 100, 100));
    for (const QRect& part : dlg.PaintRegion())
        EXPECT_FALSE(part.intersects(child));
    // A transparent CMySt lets the background colour through, even though its place is outside
    // PaintRegion.
    EXPECT_EQ(QColor(image.pixel(150, 100)), dlg.backgroundColor);
}

// A window with a horizontal gradient band 60 px high, a caption button and a transparent
// label on the band, a picture-style check button below it, and a page that paints a
// square of its own colour.
class CBandDlg : public CMyBaseDlg {
public:
    explicit CBandDlg(Kind kind = Kind::Popup, QColor squareColor = Qt::transparent)
        : CMyBaseDlg(kind), square(squareColor) {}

    CMyDlgSizeBt sizeButton{nullptr, 0, CMyDlgSizeBt::kMinimize};
    CMySt title;
    CMyCheckBt check;
    QColor band = Qt::red;
    QColor square;

protected:
    void PlaceWindow() override { resize(400, 300); }
    void CreateChildren() override {
        sizeButton.Create(this, 1);
        title.Create(this, 2);
        check.Create(this, 3);
        CCheckLook look;
        look.pictureMode = true;
        check.SetLook(look);
        title.SetFont(QStringLiteral("Arial"), 16, 400);
        title.SetTextColor(Qt::white);
        title.SetText(QStringLiteral("Station"));
    }
    void LayoutChildren() override {
        CMyBaseDlg::LayoutChildren();
        PlaceChild(&sizeButton, 300, 0, 40, 30);
        PlaceChild(&title, 20, 10, 150, 40);
        PlaceChild(&check, 20, 200, 100, 30);
        ComputeRegion();
    }
    void ShowChildren() override {
        sizeButton.show();
        title.show();
        check.show();
    }
    void DrawBackground(QPainter& painter) override {
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, band);
        gradient.setColorAt(1, Qt::blue);
        // The band is 60 px high and runs from red at the left to blue at the right, so pixels in
        // one column share a colour.
        painter.fillRect(QRect(0, 0, width(), 60), gradient);
        // This block covers y 190–239 under the check button, which sits at y 200–229.
        painter.fillRect(QRect(10, 190, 200, 50), Qt::darkGreen);
        painter.fillRect(QRect(200, 100, 40, 40), square);
    }
};

TEST(BaseDialog, TransparentChildrenShowWhatTheDialogDrewUnderThem) {
    CBandDlg dlg;
    dlg.show();
    const QImage image = Grab(dlg);
    // Each pixel of a child's place equals the band (or the green block) in the same
    // column just outside the child; a flat box would show the background colour.
    struct Case {
        const char* child;
        QPoint inside;
        QPoint outside;
    };
    // The caption button spans x 300–339 and y 0–29, the label x 20–169 and y 10–49, and the check
    // button x 20–119 and y 200–229. Each outside point is in the same column and still within the
    // band or block.
    for (const Case c :
         {Case{"caption button", {302, 2}, {302, 45}}, Case{"caption button", {337, 27}, {337, 45}},
          Case{"label", {22, 12}, {22, 55}}, Case{"label", {168, 48}, {168, 55}},
          Case{"check button", {90, 225}, {90, 235}}}) {
        EXPECT_EQ(QColor(image.pixel(c.inside)), QColor(image.pixel(c.outside))) << c.child;
        EXPECT_NE(QColor(image.pixel(c.inside)), dlg.backgroundColor) << c.child;
    }
}

TEST(BaseDialog, TheKeptBackgroundFollowsItsColoursAndMarkedCaptionChanges) {
    CBandDlg dlg;
    dlg.show();
    // Before any change the area below the band shows white, the default background.
    EXPECT_EQ(QColor(Grab(dlg).pixel(100, 150)), QColor(Qt::white));
    dlg.backgroundColor = QColor(250, 240, 230);
    // A new background colour is picked up at the next paint without InvalidateBackground.
    EXPECT_EQ(QColor(Grab(dlg).pixel(100, 150)), dlg.backgroundColor) << "colours are noticed";
    dlg.band = Qt::green;
    // A changed band colour is not redrawn until InvalidateBackground; the kept picture still
    // shows red near the left edge.
    EXPECT_TRUE(Near(Grab(dlg).pixel(1, 55), QColor(Qt::red).rgb())) << "captions are kept";
    dlg.InvalidateBackground();
    EXPECT_TRUE(Near(Grab(dlg).pixel(1, 55), QColor(Qt::green).rgb()));
    dlg.resize(500, 300);
    // A resize redraws the kept picture, so the newly exposed column at x = 490 carries the
    // current colour.
    EXPECT_EQ(QColor(Grab(dlg).pixel(490, 150)), dlg.backgroundColor) << "a new size";
}

TEST(BaseDialog, ANestedPageKeepsItsOwnPictureApartFromItsWindows) {
    CBandDlg window;
    CBandDlg page(CMyBaseDlg::Kind::ChildPage, Qt::cyan);
    window.InitDialog();
    window.resize(400, 600);
    page.setParent(&window);
    page.InitDialog();
    page.setGeometry(0, 300, 400, 300);
    page.show();
    window.show();
    // The page lies at y 300 in the window, so its square at (200, 100) appears at (220, 420).
    EXPECT_EQ(QColor(Grab(window).pixel(220, 420)), QColor(Qt::cyan));
    page.square = Qt::magenta;
    page.InvalidateBackground();
    window.band = Qt::green;
    const QImage image = Grab(window);
    EXPECT_EQ(QColor(image.pixel(220, 420)), QColor(Qt::magenta)) << "the page drew again";
    // Invalidating the page redraws only the page; the window keeps its red band until it is
    // invalidated itself.
    EXPECT_TRUE(Near(image.pixel(1, 55), QColor(Qt::red).rgb())) << "the window kept its picture";
    window.InvalidateBackground();
    EXPECT_TRUE(Near(Grab(window).pixel(1, 55), QColor(Qt::green).rgb()));
    // Redrawing the window keeps the page's new magenta square.
    EXPECT_EQ(QColor(Grab(window).pixel(220, 420)), QColor(Qt::magenta));
}

// Records the rectangles a widget is asked to paint.
class CPaintLog : public QObject {
public:
    explicit CPaintLog(QWidget* watched) { watched->installEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        // Returning false lets every paint event carry on to the widget; the filter only records.
        return false;
    }
};

TEST(BaseDialog, AChildsRepaintCostsTheDialogAtMostThePlaceUnderTheChild) {
    CBandDlg dlg;
    CMySt readout(&dlg, 4);
    CStLook look;
    look.roundedBackground = true;
    readout.SetLook(look);
    readout.setGeometry(200, 200, 120, 40);
    readout.show();
    CMyEd field(&dlg, 5);
    field.setGeometry(200, 250, 120, 30);
    field.show();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    CPaintLog dialogPaints(&dlg), readoutPaints(&readout), fieldPaints(&field);

    readout.SetText(QStringLiteral("1198 rpm"));
    field.SetText(QStringLiteral("1200"));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(readoutPaints.rects.size(), 1u);
    EXPECT_EQ(fieldPaints.rects.size(), 1u);
    // A text change in the rounded readout or the field repaints only that control, once each, and
    // never the dialog.
    EXPECT_TRUE(dialogPaints.rects.empty()) << "controls that fill their place are opaque";

    // A transparent control repaints the dialog only where it lies.
    QTest::mouseMove(&dlg.sizeButton, QPoint(20, 15));
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(dialogPaints.rects.size(), 1u);
    // Hovering the transparent caption button repaints the dialog once, limited to the button's
    // 300, 0, 40 × 30 place.
    EXPECT_EQ(dialogPaints.rects[0], dlg.sizeButton.geometry());
}

TEST(BaseDialog, EscapeInAChildPageLeavesThePageInItsWindow) {
    QWidget window;
    window.resize(400, 300);
    CStepDlg page(CMyBaseDlg::Kind::ChildPage);
    page.setParent(&window);
    page.InitDialog();
    window.show();
    page.setFocus();
    QTest::keyClick(&page, Qt::Key_Escape);
    // A page placed inside another window is not hidden by Escape.
    EXPECT_TRUE(page.isVisible());
}

}  // namespace
}  // namespace quorvel
