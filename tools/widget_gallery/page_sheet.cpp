/*
 * Builds one sample page on the base dialog and saves a picture of it. CSamplePage fills in the
 * dialog's overridable steps: it creates five controls with ids, styles them, places them in
 * design coordinates, shows them and paints their captions onto the background. WritePageSheet
 * shows the page, lets pending events run, grabs it and saves the image as PNG.
 */
#include "page_sheet.h"

#include <QCoreApplication>
#include <QPainter>

#include "control_sheets.h"
#include "gallery_sheet.h"
#include "widgets/my_base_dlg.h"
#include "widgets/my_bt.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_ed.h"
#include "widgets/my_run_stop_bt.h"
#include "widgets/my_st.h"
#include "widgets/picture.h"
#include "widgets/ui_scale.h"

using namespace quorvel;

namespace {

// A small set-value group the way the control panels build theirs.
class CSamplePage : public CMyBaseDlg {
public:
    // A popup-kind dialog with its own frame colour.
    CSamplePage() : CMyBaseDlg(Kind::Popup) { frameColor = QColor(0xC9, 0xAF, 0xA1); }

protected:
    // 720 x 300 design pixels, scaled by the current layout factors.
    void PlaceWindow() override { resize(ScaleX(720), ScaleY(300)); }

    void CreateChildren() override {
        picture_.Create(this, 2247);
        model_.Create(this, 2259);
        speed_.Create(this, 2300);
        start_.Create(this, 2240);
        reading_.Create(this, 2248);
    }

    void StyleChildren() override {
        picture_.SetPicture(PicturePath(QStringLiteral("Lumo-1.png")), QRect(), 1);
        // The static_cast gives the initializer list a single pointer type. It compiles because
        // the selector type converts to CMyEd*.
        for (CMyEd* field : {static_cast<CMyEd*>(&model_), &speed_}) {
            field->SetFont(g_FontFace, ScaleXY(18), 400);
        }
        model_.SetItems({QStringLiteral("Lumo-1"), QStringLiteral("Lumo-2")});
        // A choice-only selector that starts on its first entry.
        model_.SetDropDownOnly(true);
        model_.SelectItem(0);
        speed_.SetText(QStringLiteral("1200"));
        CBtLook look;
        look.background = qRgb(255, 255, 255);
        // Default look apart from a white background.
        start_.SetLook(look);
        start_.SetFont(g_FontFace, ScaleXY(18), 400);
        // One caption for each state of the run/stop button.
        start_.SetCaptions(Pick("开始搅拌", "Start stirring"), Pick("停止搅拌", "Stop stirring"));
        CStLook readout;
        readout.roundedBackground = true;
        // |= adds centring to the look's default format bits instead of replacing them.
        readout.textFormat |= kTextCenter;
        reading_.SetLook(readout);
        reading_.SetFont(g_FontFace, ScaleXY(22), 600);
        reading_.SetTextColor(Qt::white);
        reading_.SetText(QStringLiteral("1198 rpm"));
    }

    void LayoutChildren() override {
        CMyBaseDlg::LayoutChildren();
        // Controls begin at x 470. The captions painted in DrawBackground span x 340 to 460 with
        // the same tops and heights, e.g. 40/36 for the model, so each caption lines up with its
        // control.
        PlaceChild(&picture_, 24, 40, 300, 225);
        PlaceChild(&model_, 470, 40, 220, 36);
        PlaceChild(&speed_, 470, 100, 220, 36);
        PlaceChild(&reading_, 470, 160, 220, 44);
        PlaceChild(&start_, 470, 226, 220, 44);
        // Run after every child has been placed.
        ComputeRegion();
    }

    void ShowChildren() override {
        // Cast to QWidget* so the initializer list has one element type.
        for (QWidget* child : {static_cast<QWidget*>(&picture_), static_cast<QWidget*>(&model_),
                               static_cast<QWidget*>(&speed_), static_cast<QWidget*>(&reading_),
                               static_cast<QWidget*>(&start_)}) {
            child->show();
        }
    }

    void DrawBackground(QPainter& painter) override {
        // Right-aligned so each caption ends just before its control; a caption too long for 120
        // pixels is cut with an ellipsis.
        const int format = kTextVCenter | kTextSingleLine | kTextRight | kTextEndEllipsis;
        DrawFormattedText(painter, ScaleRect(340, 40, 120, 36), Pick("型号", "Model"), format);
        DrawFormattedText(painter, ScaleRect(340, 100, 120, 36), Pick("设定转速", "Set speed"),
                          format);
        DrawFormattedText(painter, ScaleRect(340, 160, 120, 44), Pick("实际转速", "Speed"), format);
    }

private:
    CMySt picture_;
    CMyCb model_;
    CMyEd speed_;
    CMyRunStopBt start_;
    CMySt reading_;
};

}  // namespace

bool WritePageSheet(const QString& folder, const QString& suffix) {
    CSamplePage page;
    page.show();
    // Lets queued events run so the grab shows the page after it was shown.
    QCoreApplication::processEvents();
    return SaveImage(page.grab().toImage(), folder, QStringLiteral("page_%1.png").arg(suffix));
}
