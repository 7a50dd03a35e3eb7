/*
 * Renders the panels' speed and temperature curve views into three PNG pictures from one synthetic
 * hour of samples. FeedHour fills a pair of views with the same data on every call. WriteViews
 * puts four views on a gallery sheet and sends synthetic mouse events, so one view shows a
 * finished zoom and another a rectangle still held. WriteRatio2 stacks two views rendered at ratio
 * 2. WriteAxisDialog draws the axis dialog, loaded from a view's scale, over that view, and
 * WriteChartSheets runs all three in turn.
 */
#include "chart_sheets.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "charts/axis_edit_dlg.h"
#include "charts/crv_panel_setup.h"
#include "charts/gene_crv.h"
#include "control_sheets.h"
#include "gallery_sheet.h"
#include "widgets/lang_text.h"

using namespace quorvel;

namespace {

constexpr int kWidth = 1000, kHeight = 360, kHour = 3600;

// An hour of a run: speed set in steps and followed with a ramp and some noise; the plate
// heated to 60 degrees with a lag and a little overshoot.
void FeedHour(CGeneCrv& speed, CGeneCrv& temperature) {
    // A fixed seed makes every call, in every run, draw identical curves.
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 6);
    double actual = 0, plate = 22;
    for (int i = 0; i < kHour; ++i) {
        const double set = i < 1200 ? 600 : i < 2400 ? 1200 : 900;
        // The followed speed moves at most 40 per sample: 0 to 600 takes 15 samples, 600 to 1200
        // another 15, and the drop to 900 takes 8 (seven steps of 40, then 20).
        actual += std::clamp(set - actual, -40.0, 40.0);
        speed.AddSample(0, set, false);
        // Index 0 gets the set point and index 1 the followed value with noise, rounded to a whole
        // number and never below zero; only the second call of each sample passes true.
        speed.AddSample(1, std::max(0.0, std::round(actual + noise(random))), true);
        // A first-order lag toward 61.5, above the 60 set point, so the plate settles over the
        // line; from 22, the first step adds (61.5 − 22) / 400 = 0.09875, with the sine term still
        // 0.
        plate += (61.5 - plate) / 400 + 0.02 * std::sin(i / 90.0);
        temperature.AddSample(0, 60.0, false);
        // Rounded to one decimal: after the first step, 22.09875 is stored as 22.1.
        temperature.AddSample(1, std::round(plate * 10) / 10, true);
    }
}

std::unique_ptr<CGeneCrv> MakeView(CrvPanelView kind) {
    auto view = std::make_unique<CGeneCrv>();
    SetUpPanelCrv(*view, kind, 300);
    return view;
}

QString Pair(int first, int second) {
    return LangText(first) + QStringLiteral("  /  ") + LangText(second);
}

// Presses at from and moves to to, leaving the button held: the rectangle shows.
void StartDrag(CGeneCrv& view, QPointF from, QPointF to) {
    // The move has no button of its own but LeftButton in the held set, and no release follows, so
    // the view stays mid-drag.
    QMouseEvent press(QEvent::MouseButtonPress, from, view.mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
}

void EndDrag(CGeneCrv& view, QPointF at) {
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
}

bool WriteViews(const QString& folder, const QString& suffix) {
    CGallerySheet sheet(Pick("曲线视图（一小时记录）", "Curve views (one hour recorded)"), 1260,
                        1800);
    // The comma operator runs BeginRow before the view is made and added, so each view lands in
    // the row just opened.
    auto& speed = sheet.Add(
        (sheet.BeginRow(Pick("转速曲线", "Speed view"), kHeight), MakeView(CrvPanelView::Speed)),
        kWidth, Pair(156, 157));
    auto& temperature = sheet.Add((sheet.BeginRow(Pick("温度曲线", "Temperature view"), kHeight),
                                   MakeView(CrvPanelView::Temperature)),
                                  kWidth, Pair(158, 159));
    auto& zoomed =
        sheet.Add((sheet.BeginRow(Pick("放大后的转速曲线", "Speed view, zoomed"), kHeight),
                   MakeView(CrvPanelView::Speed)),
                  kWidth, Pick("拖动选框放大", "zoomed by a dragged rectangle"));
    auto& dragging =
        sheet.Add((sheet.BeginRow(Pick("正在拖动选框", "Zoom rectangle being dragged"), kHeight),
                   MakeView(CrvPanelView::Temperature)),
                  kWidth, Pick("松开鼠标即放大", "releasing the button zooms"));
    FeedHour(speed, temperature);
    FeedHour(zoomed, dragging);
    // Showing the sheet and processing its events comes before the synthetic drags, so they go to
    // widgets that are already on screen.
    sheet.show();
    QCoreApplication::processEvents();
    StartDrag(zoomed, QPointF(400, 60), QPointF(560, 250));
    EndDrag(zoomed, QPointF(560, 250));
    StartDrag(dragging, QPointF(300, 80), QPointF(620, 220));
    // Processed before Render, so the unreleased rectangle is painted into the picture.
    QCoreApplication::processEvents();
    return SaveImage(sheet.Render(), folder, QStringLiteral("chart_views_%1.png").arg(suffix));
}

bool WriteRatio2(const QString& folder, const QString& suffix) {
    auto speed = MakeView(CrvPanelView::Speed);
    auto temperature = MakeView(CrvPanelView::Temperature);
    speed->resize(kWidth, kHeight);
    temperature->resize(kWidth, kHeight);
    FeedHour(*speed, *temperature);
    QImage top = speed->RenderAt(2), bottom = temperature->RenderAt(2);
    // Pixel for pixel into the sheet.
    top.setDevicePixelRatio(1);
    bottom.setDevicePixelRatio(1);
    QImage image(top.width(), top.height() + bottom.height(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.drawImage(0, 0, top);
    painter.drawImage(0, top.height(), bottom);
    painter.end();
    return SaveImage(image, folder, QStringLiteral("chart_ratio2_%1.png").arg(suffix));
}

// The dialog as the operator sees it over the view it edits.
bool WriteAxisDialog(const QString& folder, const QString& suffix) {
    auto speed = MakeView(CrvPanelView::Speed);
    auto temperature = MakeView(CrvPanelView::Temperature);
    // 360 + 140 = 500 pixels tall, taller than the views on the other sheets.
    speed->resize(kWidth, kHeight + 140);
    FeedHour(*speed, *temperature);
    CAxisEditDlg dialog;
    CAxisEditAbs& edit = dialog;
    edit.SetXMin(speed->Scale().XMin);
    edit.SetXMax(speed->Scale().XMax);
    edit.SetYMin(speed->Scale().YMin);
    edit.SetYMax(speed->Scale().YMax);
    dialog.show();
    QCoreApplication::processEvents();
    QImage image = speed->RenderAt(1);
    QPainter painter(&image);
    const QImage face = dialog.grab().toImage();
    // Centred on the view: a 400×300 dialog over a 1000×500 render sits at (300, 100).
    const QPoint at((image.width() - face.width()) / 2, (image.height() - face.height()) / 2);
    // A translucent black rectangle, 6 pixels down and to the right and drawn first, shows as a
    // shadow under the dialog.
    painter.fillRect(QRect(at + QPoint(6, 6), face.size()), QColor(0, 0, 0, 60));
    painter.drawImage(at, face);
    painter.end();
    return SaveImage(image, folder, QStringLiteral("chart_axis_dialog_%1.png").arg(suffix));
}

}  // namespace

bool WriteChartSheets(const QString& folder, const QString& suffix) {
    // &= does not short-circuit, so all three pictures are attempted even after one fails; the
    // result is false if any failed.
    bool ok = WriteViews(folder, suffix);
    ok &= WriteRatio2(folder, suffix);
    ok &= WriteAxisDialog(folder, suffix);
    return ok;
}
