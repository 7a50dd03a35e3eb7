/*
 * A simpler main window for this build. Once ConnectAtStartup succeeds, it shows a frameless popup
 * over the whole work area, with a gradient title band, a close button and the magnetic stirrer's
 * control panel below the band. Closing asks a yes/no question first. Edit-mode changes pass to
 * the panel, and the window is the dialog owner only while it runs.
 */
#include "app/main_window_placeholder.h"

#include <QLinearGradient>
#include <QPainter>

#include "app/quorvel_app.h"
#include "app/startup_connection.h"
#include "engine/mag_exp.h"
#include "panels/edit_mode_abs.h"
#include "panels/mag_ctrl_dlg.h"
#include "widgets/dialog_owner.h"
#include "widgets/lang_text.h"
#include "widgets/my_base_dlg.h"
#include "widgets/my_dlg_size_bt.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

// One id creates the close button and recognises its command in OnCommand.
constexpr int kCloseId = 1073;
// Height of the title band in design units; the layout and the painted band both use it.
constexpr int kCaptionHeight = 72;

class CPlaceholderMainDlg : public CMyBaseDlg, public CEditModeAbs {
public:
    explicit CPlaceholderMainDlg(CQuorvelApp& app)
        : CMyBaseDlg(Kind::Popup),
          app_(app),
          panel_(*app.g_ExpList.Magnetic(), app.Remembered, app.Places.configDir, *this, this) {
        setWindowFlag(Qt::FramelessWindowHint);
        frameColor = QColor(0x5E, 0x63, 0x6D);  // 7168862 as 0x00BBGGRR
        setWindowTitle(LangText(63) + QStringLiteral("V2.0.0"));
    }

    void OnCommand(int id) override {
        // Anything but a Yes leaves the window open.
        if (id == kCloseId && CMyTipDlg::AskYesNo(LangText(5)) == CMyTipDlg::kYes) accept();
    }

    // Repeats are dropped here, as the main window does; the panel gets every new code.
    int SetEditMode(int code, bool redraw) override {
        // Returns 1 for a repeated code, which is not passed on; returns 2 for a new code 0 and 0
        // for any other new code.
        if (code == code_) return 1;
        code_ = code;
        panel_.SetEditMode(code, redraw);
        return code == 0 ? 2 : 0;
    }

protected:
    void PlaceWindow() override { setGeometry(g_WorkArea); }

    void CreateChildren() override {
        close_.Create(this, kCloseId);
        close_.SetKind(CMyDlgSizeBt::kClose);
    }

    void LayoutChildren() override {
        CMyBaseDlg::LayoutChildren();
        // Design units on a 1920 by 1030 layout: the close button takes the top-right 60 units
        // (1860 to 1920), and the panel fills everything under the band, 1030 - 72 = 958 units
        // high.
        PlaceChild(&close_, 1860, 0, 60, 40);
        PlaceChild(&panel_, 0, kCaptionHeight, 1920, 1030 - kCaptionHeight);
        ComputeRegion();
    }

    void ShowChildren() override {
        close_.show();
        panel_.show();
    }

    void DrawBackground(QPainter& painter) override {
        const QRect band(0, 0, width(), ScaleY(kCaptionHeight));
        QLinearGradient gradient(band.topLeft(), band.topRight());
        gradient.setColorAt(0, QColor::fromRgba(app_.argbColours[0]));
        gradient.setColorAt(1, QColor::fromRgba(app_.argbColours[1]));
        painter.fillRect(band, gradient);
        painter.setPen(Qt::white);
        // The title is right-aligned inside the band, kept 20 units from the left and 80 from the
        // right so it stays clear of the close button.
        DrawFormattedText(painter, band.adjusted(ScaleX(20), 0, -ScaleX(80), 0),
                          LangText(63) + QStringLiteral("V2.0.0"),
                          kTextRight | kTextVCenter | kTextSingleLine | kTextEndEllipsis);
    }

private:
    CQuorvelApp& app_;
    CMyDlgSizeBt close_;
    CMagCtrlDlg panel_;
    int code_ = 0;
};

}  // namespace

void RunPlaceholderMainWindow(CQuorvelApp& app) {
    // Nothing is shown when the start-up connection fails.
    if (!ConnectAtStartup(app.g_ExpList)) return;
    CPlaceholderMainDlg window(app);
    SetDialogOwner(&window);
    window.exec();
    // The owner is cleared once exec returns, so no later dialog refers to the window that is
    // about to be destroyed.
    SetDialogOwner(nullptr);
}

}  // namespace quorvel
