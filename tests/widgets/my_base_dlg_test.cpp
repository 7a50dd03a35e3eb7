#include "widgets/my_base_dlg.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <string>
#include <vector>

#include "widget_test_support.h"
#include "widgets/my_st.h"

namespace quorvel {
namespace {

using test::CScaleScope;
using test::Grab;

// A page that records the steps it runs and places one child.
class CStepDlg : public CMyBaseDlg {
public:
    explicit CStepDlg(Kind kind = Kind::Popup) : CMyBaseDlg(kind) {}

    std::vector<std::string> steps;
    CMySt child;

protected:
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
        child.Create(this, 2245);
    }
    void StyleChildren() override { steps.push_back("StyleChildren"); }
    void LayoutChildren() override {
        steps.push_back("LayoutChildren");
        CMyBaseDlg::LayoutChildren();
        PlaceChild(&child, 100, 50, 100, 100);
        ComputeRegion();
    }
    void ShowChildren() override {
        steps.push_back("ShowChildren");
        child.show();
    }
    void SetTexts() override { steps.push_back("SetTexts"); }
    void DrawBackground(QPainter& painter) override {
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
    EXPECT_EQ(dlg.steps, expected);
    EXPECT_TRUE(dlg.IsInitialized());
}

TEST(BaseDialog, OnlyAnInitialisedDialogLaysOutOnResize) {
    CStepDlg dlg;
    dlg.resize(500, 400);
    QResizeEvent early(QSize(500, 400), QSize(300, 200));
    QCoreApplication::sendEvent(&dlg, &early);
    EXPECT_TRUE(dlg.steps.empty());
    dlg.InitDialog();
    dlg.steps.clear();
    dlg.resize(640, 480);
    QResizeEvent later(QSize(640, 480), QSize(300, 200));
    QCoreApplication::sendEvent(&dlg, &later);
    EXPECT_EQ(dlg.steps, std::vector<std::string>{"LayoutChildren"});
    EXPECT_EQ(dlg.ClientRect(), QRect(0, 0, 640, 480));
}

TEST(BaseDialog, DialogFontFollowsTheScale) {
    struct Case {
        double scale;
        int height;
    };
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
    EXPECT_EQ(QColor(image.pixel(150, 100)), dlg.backgroundColor);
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
    EXPECT_TRUE(page.isVisible());
}

}  // namespace
}  // namespace quorvel
