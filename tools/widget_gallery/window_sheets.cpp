/*
 * Renders a full main window at a chosen screen size and saves it in several variants.
 * CScreenScope temporarily replaces the global screen size and scale factors that the layout calls
 * read, then restores them. Every render must therefore run while a scope is alive. CGalleryWindow
 * draws the caption band and its buttons and hosts a CGalleryPage of controls. RenderWindow builds
 * a fresh window on a given screen, drives a few controls into states and grabs it; when the
 * selector's list is open it paints that list on as well. WriteWindowSheets saves an error box
 * under a 5:4 scope first, then the window under a 1366 x 768 scope, at ratio 1 and, if such a
 * screen exists, ratio 2.
 */
#include "window_sheets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <array>
#include <cstdio>

#include "control_sheets.h"
#include "gallery_sheet.h"
#include "tip_sheets.h"
#include "widgets/my_base_dlg.h"
#include "widgets/my_bt.h"
#include "widgets/my_check_bt.h"
#include "widgets/my_dlg_size_bt.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_ed.h"
#include "widgets/my_run_stop_bt.h"
#include "widgets/my_st.h"
#include "widgets/my_time_ed.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/picture.h"
#include "widgets/ui_scale.h"

using namespace quorvel;

namespace {

// Caption band height in design pixels. It sets the title's height, the page's top and the painted
// band.
constexpr int kBandHeight = 72;
const QRect kGroup(680, 40, 1200, 540);  // the painted group on the page, design pixels

// Sets the layout values of a screen and puts the old ones back when it ends.
class CScreenScope {
public:
    // All six globals are saved first, then replaced. For 1280 x 1024 with a work height of 984:
    // ScaleX = 1280 / 1920 ≈ 0.667, ScaleY = 984 / 1030 ≈ 0.955, ScaleXY ≈ 0.811.
    CScreenScope(int width, int height, int workHeight)
        : cx_(g_ScreenCx),
          cy_(g_ScreenCy),
          area_(g_WorkArea),
          x_(g_ScaleX),
          y_(g_ScaleY),
          xy_(g_ScaleXY) {
        g_ScreenCx = width;
        g_ScreenCy = height;
        g_WorkArea = QRect(0, 0, width, workHeight);
        g_ScaleX = width / 1920.0;
        g_ScaleY = workHeight / 1030.0;
        g_ScaleXY = (g_ScaleX + g_ScaleY) / 2;
    }
    // Restores the saved values, so scopes unwind in reverse order of creation.
    ~CScreenScope() {
        g_ScreenCx = cx_;
        g_ScreenCy = cy_;
        g_WorkArea = area_;
        g_ScaleX = x_;
        g_ScaleY = y_;
        g_ScaleXY = xy_;
    }
    // Copying is disabled so the saved values are restored exactly once.
    CScreenScope(const CScreenScope&) = delete;
    CScreenScope& operator=(const CScreenScope&) = delete;

private:
    int cx_, cy_;
    QRect area_;
    double x_, y_, xy_;
};

// The page below the caption band, laid out as a panel would be.
class CGalleryPage : public CMyBaseDlg {
public:
    // A child-page kind dialog that sits inside the window.
    CGalleryPage() : CMyBaseDlg(Kind::ChildPage) { frameColor = QColor(0xC9, 0xAF, 0xA1); }

    // Public so RenderWindow can start editing in the field and open the selector's list.
    CMyEd speed;
    CMyCb mode;

protected:
    void CreateChildren() override {
        picture_.Create(this, 2247);
        mode.Create(this, 2259);
        speed.Create(this, 2300);
        timer_.Create(this, 2301);
        reading_.Create(this, 2248);
        start_.Create(this, 2240);
        export_.Create(this, 2241);
        // The three check buttons get consecutive ids starting at 2261.
        for (size_t i = 0; i < checks_.size(); ++i)
            checks_[i].Create(this, 2261 + static_cast<int>(i));
    }

    void StyleChildren() override {
        picture_.SetPicture(PicturePath(QStringLiteral("Lumo-8.png")), QRect(), 1);
        // The casts give the initializer list one pointer type across the selector, field and time
        // field.
        for (CMyEd* field : {static_cast<CMyEd*>(&mode), &speed, static_cast<CMyEd*>(&timer_)})
            field->SetFont(g_FontFace, ScaleXY(20), 400);
        QStringList modes;
        for (int i = 1; i <= 8; ++i)
            modes << Pick("温控模式%1", "Heating mode %1").arg(i);
        mode.SetItems(modes);
        mode.SetDropDownOnly(true);
        mode.SelectItem(4);
        // RenderWindow sizes the open list from this same ScaleY(40) row height.
        mode.Popup().SetRowHeight(ScaleY(40));
        speed.SetText(QStringLiteral("1200"));
        timer_.SetText(QStringLiteral("0130"));
        CStLook readout;
        readout.roundedBackground = true;
        readout.textFormat |= kTextCenter;
        reading_.SetLook(readout);
        reading_.SetFont(g_FontFace, ScaleXY(26), 600);
        reading_.SetTextColor(Qt::white);
        reading_.SetText(QStringLiteral("1198 rpm"));
        CBtLook look;
        look.background = qRgb(0xF3, 0xF6, 0xFA);  // the group's fill behind the corners
        for (CMyBt* button : {static_cast<CMyBt*>(&start_), &export_}) {
            button->SetLook(look);
            button->SetFont(g_FontFace, ScaleXY(20), 400);
        }
        start_.SetCaptions(Pick("开始搅拌", "Start stirring"), Pick("停止搅拌", "Stop stirring"));
        export_.SetText(Pick("导出数据", "Export data"));
        const char* const names[3][2] = {{"记录", "Record"}, {"加热", "Heat"}, {"定时", "Timer"}};
        for (size_t i = 0; i < checks_.size(); ++i) {
            CCheckLook check;
            check.pictureMode = true;
            check.pictureBoxWidth = ScaleX(34);
            check.uncheckedText = check.checkedText = qRgb(57, 69, 101);
            checks_[i].SetLook(check);
            checks_[i].SetPicture(PicturePath(QStringLiteral("CheckBox.png")), 4);
            checks_[i].SetFont(g_FontFace, ScaleXY(20), 400);
            checks_[i].SetText(Pick(names[i][0], names[i][1]));
            // Every check button except index 1 starts checked: Record and Timer are checked, Heat
            // is not.
            checks_[i].SetChecked(i != 1);
        }
    }

    void LayoutChildren() override {
        CMyBaseDlg::LayoutChildren();
        PlaceChild(&picture_, 60, 60, 560, 420);
        PlaceChild(&speed, 980, 90, 320, 48);
        PlaceChild(&timer_, 980, 170, 320, 48);
        PlaceChild(&mode, 980, 250, 320, 48);
        PlaceChild(&reading_, 1400, 90, 400, 88);
        PlaceChild(&start_, 1400, 250, 190, 56);
        PlaceChild(&export_, 1610, 250, 190, 56);
        for (size_t i = 0; i < checks_.size(); ++i)
            PlaceChild(&checks_[i], 1400 + 140 * static_cast<int>(i), 400, 130, 40);
        ComputeRegion();
    }

    void ShowChildren() override {
        // Shows every direct child widget, so a newly added child needs no entry here.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->show();
    }

    void DrawBackground(QPainter& painter) override {
        // The group rectangle is scaled from design pixels to the current layout.
        const QRect group = ScaleRect(kGroup.x(), kGroup.y(), kGroup.width(), kGroup.height());
        painter.setPen(QColor(0xD9, 0xE1, 0xEA));
        painter.setBrush(QColor(0xF3, 0xF6, 0xFA));
        // Insetting by half a pixel puts the one-pixel border on pixel centres so it is drawn
        // sharp; the corner radius is not scaled.
        painter.drawRoundedRect(QRectF(group).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // Captions are drawn with the text colour, not the border pen.
        painter.setPen(TextColor());
        const int format = kTextVCenter | kTextSingleLine | kTextRight | kTextEndEllipsis;
        DrawFormattedText(painter, ScaleRect(720, 90, 240, 48), Pick("设定转速", "Set speed"),
                          format);
        DrawFormattedText(painter, ScaleRect(720, 170, 240, 48), Pick("定时", "Timer"), format);
        DrawFormattedText(painter, ScaleRect(720, 250, 240, 48), Pick("温控模式", "Heating mode"),
                          format);
        // The model name is centred under the picture, which spans x 60 to 620 and ends at y 480.
        DrawFormattedText(painter, ScaleRect(60, 500, 560, 40), QStringLiteral("Lumo-8"),
                          kTextCenter | kTextVCenter | kTextSingleLine);
    }

private:
    CMySt picture_;
    CMyTimeEd timer_;
    CMySt reading_;
    CMyRunStopBt start_;
    CMyBt export_;
    std::array<CMyCheckBt, 3> checks_;
};

// The main window: the gradient caption band with its title and caption buttons, and
// the page.
class CGalleryWindow : public CMyBaseDlg {
public:
    // Frameless, so the painted band takes the place of a system title bar.
    CGalleryWindow() : CMyBaseDlg(Kind::Popup) {
        setWindowFlag(Qt::FramelessWindowHint);
        frameColor = QColor(0x5E, 0x63, 0x6D);
    }

    // Public so RenderWindow can drive the page and the caption buttons.
    CGalleryPage page;
    std::array<CMyDlgSizeBt, 3> sizeButtons;

protected:
    void PlaceWindow() override { resize(g_WorkArea.size()); }

    void CreateChildren() override {
        title_.Create(this, 1070);
        for (size_t i = 0; i < sizeButtons.size(); ++i) {
            sizeButtons[i].Create(this, 1071 + static_cast<int>(i));
            sizeButtons[i].SetKind(static_cast<int>(i) + 1);
        }
        // The page is a member, so it is destroyed before the QWidget base. It then removes itself
        // from its parent, and the parent never deletes it a second time.
        page.setParent(this);
    }

    void StyleChildren() override {
        title_.SetFont(g_FontFace, ScaleXY(26), 400);
        title_.SetTextColor(Qt::white);
        title_.SetText(Pick("磁力搅拌器控制站 V2.0.0", "Stirrer control station V2.0.0"));
        CBtLook look;
        look.fill = {0xFF244C84, 0xFF42A6BE, 0xFF283D5D, 0xFF8FC5A3};
        for (CMyDlgSizeBt& button : sizeButtons)
            button.SetLook(look);
        // The page's own dialog setup runs here, after it has become this window's child.
        page.InitDialog();
    }

    void LayoutChildren() override {
        CMyBaseDlg::LayoutChildren();
        PlaceChild(&title_, 30, 0, 900, kBandHeight);
        for (size_t i = 0; i < sizeButtons.size(); ++i)
            PlaceChild(&sizeButtons[i], 1740 + 60 * static_cast<int>(i), 0, 60, 40);
        // The page fills the remaining 1030 - 72 = 958 design rows below the band.
        PlaceChild(&page, 0, kBandHeight, 1920, 1030 - kBandHeight);
        ComputeRegion();
    }

    void ShowChildren() override {
        title_.show();
        for (CMyDlgSizeBt& button : sizeButtons)
            button.show();
        page.show();
    }

    void DrawBackground(QPainter& painter) override {
        // The band spans the full width and the scaled band height, running left to right between
        // the two colours.
        const QRect band(0, 0, width(), ScaleY(kBandHeight));
        QLinearGradient gradient(band.topLeft(), band.topRight());
        gradient.setColorAt(0, QColor(0x24, 0x4C, 0x84));
        gradient.setColorAt(1, QColor(0x42, 0xA6, 0xBE));
        painter.fillRect(band, gradient);
    }

private:
    CMySt title_;
};

// Turns the wheel over a widget by whole notches (negative: toward the operator).
void TurnWheel(QWidget& widget, int notches) {
    // 120 units of angle delta make one notch, so -3 sends -360, with the pointer at the widget's
    // centre.
    const QPointF inside(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent wheel(inside, widget.mapToGlobal(inside), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &wheel);
}

// The window shown on screen with its states set: the speed field with its caret, or,
// since the open list takes the keyboard from it, with the list open and scrolled, painted
// in where it is.
QImage RenderWindow(QScreen* screen, bool listOpen) {
    CGalleryWindow window;
    window.InitDialog();
    window.move(screen->geometry().topLeft());
    window.show();
    window.activateWindow();
    QElapsedTimer waited;
    waited.start();
    // Waits at most 2000 ms for activation, which the caret and focus states depend on. Rendering
    // goes on either way if activation never comes.
    while (!window.isActiveWindow() && waited.elapsed() < 2000)
        QCoreApplication::processEvents();
    // The first caption button is shown hovered and the third disabled.
    DriveState(window.sizeButtons[0], CMyBt::kHover);
    window.sizeButtons[2].Enable(false);
    window.page.speed.BeginEdit();
    // Without the list, the window is grabbed with the field still being edited.
    if (!listOpen) return window.grab().toImage();
    // The list as it is cut above the screen's bottom: four and a half rows, scrolled.
    window.page.mode.ToggleDropDown();
    CMySelWnd& list = window.page.mode.Popup();
    // Height for four and a half rows plus both borders; with ScaleY(40) = 28, for example, that
    // is 126 + 2 * kBorder.
    list.resize(list.width(), ScaleY(40) * 9 / 2 + 2 * CMySelWnd::kBorder);
    // Scrolls the list three notches toward the operator before the grab.
    TurnWheel(list, -3);
    QCoreApplication::processEvents();
    QImage image = window.grab().toImage();
    {
        QPainter painter(&image);
        // The list is a separate window that window.grab() leaves out. It is painted at its
        // position mapped into window coordinates.
        painter.drawImage(window.mapFromGlobal(list.pos()), list.grab().toImage());
    }
    // Hidden before the window goes out of scope.
    list.hide();
    return image;
}

// The first screen with the ratio, or null.
QScreen* ScreenWithRatio(qreal ratio) {
    for (QScreen* screen : QGuiApplication::screens()) {
        // An exact ratio comparison; the first matching screen wins.
        if (screen->devicePixelRatio() == ratio) return screen;
    }
    return nullptr;
}

}  // namespace

bool WriteWindowSheets(const QString& folder, const QString& suffix) {
    bool ok = true;
    {
        // A 5:4 screen: the box is squeezed across, its round icon stays round.
        const CScreenScope square(1280, 1024, 984);
        ok &=
            SaveImage(RenderBox(CMyTipDlg::kError, Pick("未找到仪器。", "No instrument answered.")),
                      folder, QStringLiteral("tipdlg_error_1280x1024_%1.png").arg(suffix));
    }
    // 1366 x 768 with a task bar of 40 pixels: 0.711 across, 0.707 down.
    const CScreenScope scope(1366, 768, 728);
    // The ratio-1 sheets use the primary screen.
    QScreen* usual = QGuiApplication::primaryScreen();
    ok &= SaveImage(RenderWindow(usual, false), folder,
                    QStringLiteral("window_1366_%1.png").arg(suffix));
    ok &= SaveImage(RenderWindow(usual, true), folder,
                    QStringLiteral("window_1366_list_%1.png").arg(suffix));
    QScreen* sharp = ScreenWithRatio(2);
    // No such screen exists when main fell back to plain offscreen, for example because the screen
    // file could not be written, or when another platform was chosen.
    if (sharp == nullptr) {
        std::fprintf(stderr, "no screen with pixel ratio 2: the ratio-2 sheets are left out\n");
        return ok;
    }
    const QImage image = RenderWindow(sharp, false);
    ok &= SaveImage(image, folder, QStringLiteral("window_1366_ratio2_%1.png").arg(suffix));
    // The caption buttons in device pixels, enlarged so that each pixel can be seen.
    const QRect buttons(ScaleX(1740) * 2, 0, ScaleX(180) * 2, ScaleY(40) * 2);
    // FastTransformation turns each device pixel into an unsmoothed 4 x 4 block.
    const QImage enlarged = image.copy(buttons).scaled(buttons.size() * 4, Qt::IgnoreAspectRatio,
                                                       Qt::FastTransformation);
    ok &= SaveImage(enlarged, folder,
                    QStringLiteral("window_1366_ratio2_buttons_%1.png").arg(suffix));
    // Reports whether every file was written.
    return ok;
}
