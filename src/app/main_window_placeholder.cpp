#include "app/main_window_placeholder.h"

#include <QLinearGradient>
#include <QPainter>

#include "app/quorvel_app.h"
#include "app/startup_connection.h"
#include "device/instrument_models.h"
#include "engine/mag_exp.h"
#include "widgets/dialog_owner.h"
#include "widgets/lang_text.h"
#include "widgets/my_base_dlg.h"
#include "widgets/my_dlg_size_bt.h"
#include "widgets/my_st.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/picture.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kCloseId = 1073;
constexpr int kPictureId = 2247;
constexpr int kCaptionHeight = 72;

class CPlaceholderMainDlg : public CMyBaseDlg {
public:
    explicit CPlaceholderMainDlg(CQuorvelApp& app) : CMyBaseDlg(Kind::Popup), app_(app) {
        setWindowFlag(Qt::FramelessWindowHint);
        frameColor = QColor(0x5E, 0x63, 0x6D);  // 7168862 as 0x00BBGGRR
        setWindowTitle(LangText(63) + QStringLiteral("V2.0.0"));
    }

    void OnCommand(int id) override {
        if (id == kCloseId && CMyTipDlg::AskYesNo(LangText(5)) == CMyTipDlg::kYes) accept();
    }

protected:
    void PrepareData() override {
        CMagExp* mag = app_.g_ExpList.Magnetic();
        if (mag == nullptr) return;
        SetMagModel(*mag, mag->modelIndex);
        connected_ = mag->IsPortOpen();
        port_ = QString::fromStdString(mag->portName);
        model_ = QString::fromStdString(MagModelName(mag->modelIndex));
        picture_ = QString::fromStdString(ModelPictureName(*mag));
    }

    void PlaceWindow() override { setGeometry(g_WorkArea); }

    void CreateChildren() override {
        close_.Create(this, kCloseId);
        close_.SetKind(CMyDlgSizeBt::kClose);
        image_.Create(this, kPictureId);
    }

    void StyleChildren() override { image_.SetPicture(PicturePath(picture_), QRect(), 1); }

    void LayoutChildren() override {
        CMyBaseDlg::LayoutChildren();
        PlaceChild(&close_, 1860, 0, 60, 40);
        PlaceChild(&image_, 560, 240, 480, 360);
        ComputeRegion();
    }

    void ShowChildren() override {
        close_.show();
        image_.show();
    }

    void DrawBackground(QPainter& painter) override {
        const QRect band(0, 0, width(), ScaleY(kCaptionHeight));
        QLinearGradient gradient(band.topLeft(), band.topRight());
        gradient.setColorAt(0, QColor::fromRgba(app_.argbColours[0]));
        gradient.setColorAt(1, QColor::fromRgba(app_.argbColours[1]));
        painter.fillRect(band, gradient);
        painter.setPen(Qt::white);
        DrawFormattedText(painter, band.adjusted(ScaleX(20), 0, -ScaleX(80), 0),
                          LangText(63) + QStringLiteral("V2.0.0"),
                          kTextRight | kTextVCenter | kTextSingleLine | kTextEndEllipsis);
        painter.setPen(TextColor());
        const int format = kTextVCenter | kTextSingleLine | kTextLeft | kTextEndEllipsis;
        const QString none = LangText(14);
        DrawFormattedText(painter, ScaleRect(1080, 320, 700, 60),
                          LangText(12) + QStringLiteral(" ") + (connected_ ? model_ : none),
                          format);
        DrawFormattedText(painter, ScaleRect(1080, 400, 700, 60),
                          LangText(13) + QStringLiteral(" ") + (connected_ ? port_ : none), format);
    }

private:
    CQuorvelApp& app_;
    CMyDlgSizeBt close_;
    CMySt image_;
    bool connected_ = false;
    QString port_;
    QString model_;
    QString picture_;
};

}  // namespace

void RunPlaceholderMainWindow(CQuorvelApp& app) {
    if (!ConnectAtStartup(app.g_ExpList)) return;
    CPlaceholderMainDlg window(app);
    SetDialogOwner(&window);
    window.exec();
    SetDialogOwner(nullptr);
}

}  // namespace quorvel
