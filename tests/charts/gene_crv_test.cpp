/*
 * Tests CGeneCrv, the curve view that owns several lines, a scale and a rendered picture. Plain
 * tests check the result codes of line operations, how samples and points grow the scale, and the
 * panel setups. Tests on the shown 1000 x 360 speed view fixture read pixels from the rendered
 * picture or from a screen grab after samples, gaps, hiding, mouse drags and wheel events. A
 * subclass counts curve drawing, which shows that moving the rubber band does not redraw the
 * curves.
 */
#include "charts/gene_crv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <cmath>

#include "chart_test_support.h"
#include "widgets/widget_test_support.h"

namespace quorvel {
namespace {

using test::CountNear;
using test::CViewTest;

constexpr QRgb kBlue = qRgb(0x14, 0x8C, 0xD2);
constexpr QRgb kOrange = qRgb(0xFF, 0xC1, 0x5F);

// Converts the view's plot box into a QRect so that pixel counts cover only the plot area.
QRect PlotOf(const CGeneCrv& view) {
    const CPlotBox b = view.PlotRect();
    return QRect(b.left, b.top, b.Width(), b.Height());
}

TEST(GeneCrv, LineOperationsReportTheirCodes) {
    CGeneCrv view;
    // Until SetLineCount creates lines, every line operation returns kNoLines.
    EXPECT_EQ(view.AddSample(0, 1, false), CGeneCrv::kNoLines);
    EXPECT_EQ(view.ClearAllLines(false), CGeneCrv::kNoLines);
    EXPECT_EQ(view.SetLineCount(0, false), CGeneCrv::kNoLines);
    EXPECT_EQ(view.SetLineCount(2, false), CGeneCrv::kDone);
    // With two lines, valid indices are 0 and 1. Negative indices and indices past the end get
    // different codes.
    EXPECT_EQ(view.AddSample(-1, 1, false), CGeneCrv::kIndexBelowZero);
    EXPECT_EQ(view.AddSample(2, 1, false), CGeneCrv::kIndexBeyond);
    EXPECT_EQ(view.SetLineVisible(2, false, false), CGeneCrv::kIndexBeyond);
    EXPECT_EQ(view.ClearLine(-3, false), CGeneCrv::kIndexBelowZero);
    EXPECT_EQ(view.AddPoint(5, 1, 1, true, false), CGeneCrv::kIndexBeyond);
    EXPECT_EQ(view.Line(0)->Points.Count(), 0u) << "a refused operation changes nothing";

    view.SetLineStyle(1, 0xFFFFC15F, 3);
    EXPECT_EQ(view.AddSample(1, 4, false), CGeneCrv::kDone);
    EXPECT_EQ(view.SetLineCount(2, false), CGeneCrv::kSameCount);
    EXPECT_EQ(view.Line(1)->Points.Count(), 1u) << "the same count keeps the points";
    EXPECT_EQ(view.SetLineVisible(1, false, false), CGeneCrv::kDone);
    EXPECT_EQ(view.ClearAllLines(false), CGeneCrv::kDone);
    EXPECT_TRUE(view.Line(1)->IsEmpty());
    EXPECT_EQ(view.Line(1)->Color, 0xFFFFC15Fu) << "clearing keeps the style";
    EXPECT_FALSE(view.Line(1)->Visible);
    // Asking for more than kMaxLines fails, and the view has no lines left, not even the three
    // from before.
    EXPECT_EQ(view.SetLineCount(CGeneCrv::kMaxLines + 1, false), CGeneCrv::kNoMemory);
    EXPECT_EQ(view.LineCount(), 0) << "a failed creation leaves no lines";
    EXPECT_EQ(view.SetLineCount(3, false), CGeneCrv::kDone);
    EXPECT_EQ(view.DeleteAllLines(false), CGeneCrv::kDone);
    EXPECT_EQ(view.LineCount(), 0);
}

TEST(GeneCrv, SamplesGrowTheRanges) {
    CGeneCrv view;
    SetUpPanelCrv(view, CrvPanelView::Speed, 300);
    // 1600 lifts the maximum to 2080, which five divisions split into steps of 416.
    view.AddSample(0, 1600, false);
    EXPECT_EQ(view.Scale().YMax, 2080);
    EXPECT_EQ(view.Scale().YStep, 416);
    view.AddSample(0, -20, false);
    EXPECT_EQ(view.Scale().YMin, -20);
    // The two samples already added and these 298 give 300 in all, which fits the 300-unit axis.
    for (int i = 2; i < 300; ++i)
        view.AddSample(0, 100, false);
    EXPECT_EQ(view.Scale().XMax, 300);
    view.AddSample(0, 100, false);
    EXPECT_EQ(view.Scale().XMax, 305) << "301 samples widen the axis to a multiple of five";
}

// What a panel does when a recording starts after a long one.
TEST(GeneCrv, RunStartEmptiesTheLinesAndResetsTheTimeAxis) {
    CGeneCrv view;
    SetUpPanelCrv(view, CrvPanelView::Speed, 300);
    // Both lines get 1000 samples, so the time axis grows to 1000.
    for (int i = 0; i < 1000; ++i) {
        view.AddSample(0, 500, false);
        view.AddSample(1, 498, true);
    }
    ASSERT_EQ(view.Scale().XMax, 1000);
    EXPECT_EQ(view.ClearAllLines(false), CGeneCrv::kDone);
    // Clearing alone keeps the scale, so the time axis goes back to 300, with a step of 60,
    // through this separate call.
    view.SetXMax(300, true);
    EXPECT_EQ(view.Scale().XMax, 300);
    EXPECT_EQ(view.Scale().XStep, 60);
    view.AddSample(1, 498, true);
    // Clearing restarts implicit x, so the next sample is at position 1 again.
    EXPECT_EQ(view.Line(1)->Points.X(0), 1) << "the new run's first sample";
    EXPECT_EQ(view.Line(1)->Color, 0xFFFFC15Fu);
}

TEST(GeneCrv, PointsFitTheXRangeToTheVisibleLines) {
    CGeneCrv view;
    view.SetLineCount(2, false);
    // A round step of 100 makes the point's y of 250 grow the maximum to 300.
    view.EditScale().YRoundStep = 100;
    view.AddPoint(1, 40, 250, true, false);
    // The empty first line stands for 0 and 1.
    EXPECT_EQ(view.Scale().XMin, 0);
    EXPECT_EQ(view.Scale().XMax, 40);
    EXPECT_EQ(view.Scale().YMax, 300);
    view.AddPoint(0, 12.5, 1, false, false);
    EXPECT_EQ(view.Scale().XMin, 12.5);
    view.SetLineVisible(0, false, false);
    view.AddPoint(1, 30, 1, false, false);
    EXPECT_EQ(view.Scale().XMin, 30);
}

TEST(GeneCrv, PanelViewsAreSetUpAsThePanelsShowThem) {
    test::CScaleScope scale(0.5, 0.5);
    CGeneCrv temperature, auxiliary;
    SetUpPanelCrv(temperature, CrvPanelView::Temperature, 300);
    SetUpPanelCrv(auxiliary, CrvPanelView::Auxiliary, 101);
    const CCrvScale& s = temperature.Scale();
    EXPECT_EQ(s.YMax, 350);
    EXPECT_EQ(s.YStep, 50);
    EXPECT_EQ(s.YDecimals, 1);
    EXPECT_EQ(s.YRoundStep, 10);
    EXPECT_EQ(s.XMax, 300);
    EXPECT_EQ(s.XLabelMode, 2);
    EXPECT_EQ(temperature.LineCount(), 2);
    EXPECT_EQ(temperature.Line(0)->Color, 0xFF148CD2u);
    EXPECT_EQ(temperature.Line(1)->Color, 0xFFFFC15Fu);
    // These margins and this font height are the values expected under the 0.5 scope set above.
    EXPECT_EQ(temperature.Look().LeftMargin, 44);
    EXPECT_EQ(temperature.Look().BottomMargin, 16);
    EXPECT_EQ(temperature.Fonts().label.FontHeight(), 10);
    EXPECT_EQ(auxiliary.LineCount(), 1);
    EXPECT_EQ(auxiliary.Line(0)->Color, 0xFFFFC15Fu);
    EXPECT_EQ(auxiliary.Scale().XMax, 110) << "set before the five divisions";
    EXPECT_FALSE(temperature.accessibleName().isEmpty());
}

TEST_F(CViewTest, ChangedViewsPaintOncePerTurnOfTheEventLoop) {
    // An event filter sees every event sent to the view and returns false, so painting goes on as
    // usual while it counts.
    struct CPaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    // Handles any paint already queued before counting starts.
    QCoreApplication::processEvents();
    view.installEventFilter(&counter);
    // Two hundred additions, with and without the last flag, all come before the event loop runs.
    for (int i = 0; i < 100; ++i) {
        view.AddSample(0, 500, false);
        view.AddSample(1, 480 + i % 7, true);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    view.removeEventFilter(&counter);
}

TEST_F(CViewTest, FirstSampleDrawsNothingAndTheSecondASegment) {
    const QRect plot = PlotOf(view);
    view.AddSample(1, 750, true);
    // A single sample has no segment to draw, so no pixel in the plot is near orange.
    EXPECT_EQ(CountNear(view.Picture(), plot, kOrange, 40), 0);
    view.AddSample(1, 750, true);
    EXPECT_GT(CountNear(view.Picture(), plot, kOrange, 40), 2);
}

TEST_F(CViewTest, FreshSpeedViewShowsFrameGridAndLabels) {
    const QImage picture = view.Picture();
    const QRect plot = PlotOf(view);
    // Both corners of the plot hold the frame colour.
    EXPECT_EQ(picture.pixel(plot.topLeft()), qRgb(0xA4, 0xA4, 0xA4));
    EXPECT_EQ(picture.pixel(plot.bottomRight()), qRgb(0xA4, 0xA4, 0xA4));
    const CPlotMap map = view.Map();
    // Heavy grid lines (label every division) are two pixels wide.
    const int y = map.YToPixel(300);
    EXPECT_EQ(picture.pixel(500, y), qRgb(0xCF, 0xF0, 0xFC));
    EXPECT_EQ(picture.pixel(500, y - 1), qRgb(0xCF, 0xF0, 0xFC));
    // Some label text under the plot, left of it, and none in the plot's far corner.
    EXPECT_GT(CountNear(picture, QRect(plot.left() - 30, plot.bottom() + 8, 60, 24), 0, 100), 5);
    EXPECT_GT(
        CountNear(picture, QRect(0, plot.top(), plot.left() - 8, 20), qRgb(0x56, 0x56, 0x56), 100),
        5);
}

// A single short spike among a day of steady samples still reaches the picture.
TEST_F(CViewTest, DenseCurveShowsEverySample) {
    // A day of one-second samples puts many samples in each pixel column. The spike at index 40000
    // has implicit x 40001.
    for (int i = 0; i < 86400; ++i)
        view.AddSample(1, i == 40000 ? 1400 : 500, false);
    const QImage picture = view.Picture();
    const CPlotMap map = view.Map();
    ASSERT_LE(map.PxPerXUnit(), 1.0);
    const int x = map.XToPixel(40001);
    EXPECT_TRUE(test::Near(picture.pixel(x, map.YToPixel(1400)), kOrange, 40));
    // 900 lies between the steady 500 and the spike at 1400, so the column is only drawn there if
    // the spike is joined to its neighbours.
    EXPECT_TRUE(test::Near(picture.pixel(x, map.YToPixel(900)), kOrange, 40))
        << "joined to its neighbours";
    EXPECT_TRUE(test::Near(picture.pixel(x + 20, map.YToPixel(500)), kOrange, 40));
    // Twenty pixels to the right only the steady level is drawn, and nothing at 900.
    EXPECT_FALSE(test::Near(picture.pixel(x + 20, map.YToPixel(900)), kOrange, 40));
}

// A level line is exactly its pen wide at either ratio, with no blended fringe.
TEST_F(CViewTest, LevelLinesAreCrispAtRatioOneAndTwo) {
    // Each round clears the lines first, so only this round's samples are drawn.
    for (const int samples : {200, 20000}) {  // a smooth curve, then column spans
        view.ClearAllLines(false);
        for (int i = 0; i < samples; ++i)
            view.AddSample(1, 750, false);
        for (const int ratio : {1, 2}) {
            // At each ratio the column x = 400 * ratio is the same place in the plot.
            const QImage picture = view.RenderAt(ratio);
            const int x = 400 * ratio;
            int full = 0, blended = 0;
            for (int y = 0; y < picture.height(); ++y) {
                const QRgb p = picture.pixel(x, y);
                full += p == kOrange;
                // A blended fringe pixel is close to orange but not exactly orange and still has a
                // strong red channel.
                blended += p != kOrange && test::Near(p, kOrange, 120) && qRed(p) > 200;
            }
            // Two exact pixels at ratio 1 and four at ratio 2 mean the pen is two pixels wide at
            // either ratio.
            EXPECT_EQ(full, 2 * ratio) << samples << " samples at ratio " << ratio;
            EXPECT_EQ(blended, 0) << samples << " samples at ratio " << ratio;
        }
    }
}

// Values no instrument sends still paint, finitely and quickly.
TEST_F(CViewTest, ExtremeValuesPaintWithoutHarm) {
    // Huge, infinite and NaN samples, then points far out on both axes, all go into one view.
    view.AddSample(0, 1e300, false);
    view.AddSample(0, -INFINITY, false);
    view.AddSample(0, NAN, false);
    view.AddSample(0, 5, false);
    view.AddPoint(1, 1e12, -1e12, true, false);
    view.AddPoint(1, -1e12, 1e12, true, false);
    view.AddPoint(1, 3, 4, true, true);
    const CCrvScale& s = view.Scale();
    EXPECT_TRUE(std::isfinite(s.XMin) && std::isfinite(s.XMax));
    EXPECT_TRUE(std::isfinite(s.YMin) && std::isfinite(s.YMax));
    // The scale keeps finite limits and never rises above kLimit.
    EXPECT_LE(s.YMax, CCrvScale::kLimit);
    EXPECT_FALSE(view.Picture().isNull());
    // Dragging and wheeling over such a scale must still leave a view that can be grabbed.
    Drag({100, 40}, {400, 300});
    Wheel(120);
    EXPECT_FALSE(test::Grab(view).isNull());
}

// Time without samples leaves the curve open there, whether it is drawn as a smooth curve
// or, when dense, as column spans; the x axis counts the empty positions.
TEST_F(CViewTest, AGapInTheSamplesBreaksTheCurve) {
    for (const int samples : {40, 20000}) {
        view.ClearAllLines(false);
        // The gap is half the sample count. It sits between two equal runs of samples at level
        // 750.
        const int gap = samples / 2;
        for (int i = 0; i < samples; ++i)
            view.AddSample(1, 750, false);
        EXPECT_EQ(view.AddGap(1, static_cast<size_t>(gap), false), CGeneCrv::kDone);
        for (int i = 0; i < samples; ++i)
            view.AddSample(1, 750, true);
        // Gap positions count on the axis, so x reaches at least both runs plus the gap.
        EXPECT_GE(view.Scale().XMax, 2 * samples + gap);
        const QImage picture = view.Picture();
        const CPlotMap map = view.Map();
        const int y = map.YToPixel(750);
        const auto drawnAt = [&](double x) {
            return test::Near(picture.pixel(map.XToPixel(x), y), kOrange, 40);
        };
        EXPECT_TRUE(drawnAt(samples / 2.0)) << samples;
        // The middle of the gap must not be drawn at the curve's level.
        EXPECT_FALSE(drawnAt(samples + gap / 2.0)) << samples;
        EXPECT_TRUE(drawnAt(samples + gap + samples / 2.0)) << samples;
    }
    EXPECT_EQ(view.AddGap(5, 3, false), CGeneCrv::kIndexBeyond);
}

TEST_F(CViewTest, HiddenLinesAreNotDrawn) {
    for (int i = 0; i < 10; ++i)
        view.AddSample(0, 700, false);
    EXPECT_GT(CountNear(view.Picture(), PlotOf(view), kBlue, 40), 10);
    view.SetLineVisible(0, false, true);
    EXPECT_EQ(CountNear(view.Picture(), PlotOf(view), kBlue, 40), 0);
}

TEST_F(CViewTest, DragWiderThanSixtyPixelsZooms) {
    // The press is 12 pixels into the 870-pixel plot. A release 60 pixels further on is too narrow
    // to zoom; one 61 pixels on zooms to the values worked out in the scale table.
    Drag({100, 20}, {160, 300});
    EXPECT_EQ(view.Scale().XMax, 300) << "60 pixels do not zoom";
    EXPECT_FALSE(view.Drag().dragActive);
    Drag({100, 20}, {161, 300});
    EXPECT_NEAR(view.Scale().XMin, 300.0 * 12 / 870, 1e-9);
    EXPECT_NEAR(view.Scale().YMax, 1500.0 * 308 / 312, 1e-9);
    EXPECT_NEAR(view.Scale().YMin, 1500.0 * 28 / 312, 1e-9);
}

TEST_F(CViewTest, DragEndsAreKeptInsideThePlot) {
    // The release point lies past the plot's right edge at 958 and its bottom at 328. It is moved
    // to column 957 and row 327, which gives x = 300 * 869 / 870 and y = 1500 * 1 / 312.
    Drag({500, 100}, {995, 355});
    // The last pixel column and row inside the plot.
    EXPECT_NEAR(view.Scale().XMax, 300 - 300.0 / 870, 1e-9);
    EXPECT_NEAR(view.Scale().YMin, 1500.0 / 312, 1e-9);
}

TEST_F(CViewTest, FlatDragZoomsOnlyAlongX) {
    Drag({200, 150}, {400, 150});
    EXPECT_EQ(view.Scale().YMin, 0);
    EXPECT_EQ(view.Scale().YMax, 1500);
    // A drag from 200 to 400 narrows x while y keeps 0..1500.
    EXPECT_LT(view.Scale().XMax, 300);
}

TEST_F(CViewTest, PressOutsideThePlotStartsNoDrag) {
    // The press lies left of the plot, which begins at column 88.
    Press({20, 20});
    EXPECT_FALSE(view.Drag().dragActive);
    MoveTo({300, 300});
    Release({300, 300});
    EXPECT_EQ(view.Scale().XMax, 300);
}

TEST_F(CViewTest, RubberBandIsDrawnOverThePictureWhileDragging) {
    for (int i = 0; i < 100; ++i)
        view.AddSample(1, 700, false);
    Press({200, 40});
    MoveTo({400, 200});
    // The rubber band shows only in a grab of the widget. The view's own picture never contains
    // it.
    const QImage during = test::Grab(view);
    EXPECT_EQ(during.pixel(300, 40), qRgb(0x31, 0x24, 0x1B));
    EXPECT_EQ(during.pixel(400, 120), qRgb(0x31, 0x24, 0x1B));
    EXPECT_NE(view.Picture().pixel(300, 40), qRgb(0x31, 0x24, 0x1B)) << "never in the picture";
    // Releasing where the press began makes a zero-size drag, so the scale stays and the band goes
    // away.
    Release({200, 40});  // back at the start: no zoom
    EXPECT_EQ(view.Scale().XMax, 300);
    EXPECT_NE(test::Grab(view).pixel(300, 40), qRgb(0x31, 0x24, 0x1B));
}

// A view that counts how often it draws its curves.
class CCountingCrv : public CGeneCrv {
public:
    int curveDraws = 0;

protected:
    void DrawCurves(QPainter& painter, const CPlotMap& map) override {
        ++curveDraws;
        CGeneCrv::DrawCurves(painter, map);
    }
};

TEST(GeneCrv, MovingTheRubberBandRepaintsFromThePictureOnly) {
    CCountingCrv view;
    SetUpPanelCrv(view, CrvPanelView::Speed, 300);
    view.resize(1000, 360);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (int i = 0; i < 5000; ++i)
        view.AddSample(1, 600 + i % 50, false);
    QWindow* window = view.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(200, 40));
    QTest::mouseMove(window, QPoint(300, 100));
    QCoreApplication::processEvents();
    // The first move may still draw the curves, so counting starts after it.
    const int afterFirstMove = view.curveDraws;
    for (int x = 310; x < 600; x += 10) {
        QTest::mouseMove(window, QPoint(x, 100 + x / 4));
        QCoreApplication::processEvents();
    }
    // Later moves only change the band, so they must not draw the curves again.
    EXPECT_EQ(view.curveDraws, afterFirstMove);
    // The release falls on the last move's point, 590 and 100 + 590 / 4 = 247.
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(590, 247));
}

TEST_F(CViewTest, WheelStepsTheMaximumByWholeNotches) {
    view.SetYMax(2080, false);
    // A full notch down takes one round step of 100 off the maximum.
    Wheel(-120);
    EXPECT_EQ(view.Scale().YMax, 1980);
    // Wheel deltas add up, and only a full 120 moves the maximum, so 40 and 40 make 80 and change
    // nothing.
    Wheel(40);
    Wheel(40);
    EXPECT_EQ(view.Scale().YMax, 1980) << "two thirds of a notch do nothing yet";
    // The third 40 completes the notch and moves the maximum up by 100.
    Wheel(40);
    EXPECT_EQ(view.Scale().YMax, 2080);
    view.SetYMax(100, false);
    // From 100, a notch down is refused.
    Wheel(-120);
    EXPECT_EQ(view.Scale().YMax, 100);
}

TEST_F(CViewTest, WheelNeverTakesTheMaximumBelowAZoomedMinimum) {
    // A drag of only 10 pixel rows in y leaves a y span under 100.
    Drag({100, 100}, {400, 110});
    const double top = view.Scale().YMax, bottom = view.Scale().YMin;
    ASSERT_LT(top - bottom, 100);
    // A notch down would take the maximum to the minimum or below it, so the maximum stays.
    Wheel(-120);
    EXPECT_EQ(view.Scale().YMax, top);
    Wheel(120);
    EXPECT_EQ(view.Scale().YMax, top + 100);
}

}  // namespace
}  // namespace quorvel
