/*
 * Renders each of the three message box forms with one shared routine and saves each as a PNG.
 * RenderBox is also used by the window sheets.
 */
#include "tip_sheets.h"

#include <QCoreApplication>
#include <QPainter>

#include "control_sheets.h"
#include "gallery_sheet.h"
#include "widgets/my_tip_dlg.h"

using namespace quorvel;

QImage RenderBox(int form, const QString& text) {
    CMyTipDlg box;
    box.SetForm(form);
    box.SetMessage(text);
    box.show();
    QCoreApplication::processEvents();
    const QImage face = box.grab().toImage();
    // A 24-pixel grey margin on every side; a 400 x 200 box, for example, gives a 448 x 248 image.
    QImage image(face.size() + QSize(48, 48), QImage::Format_RGB32);
    image.fill(QColor(214, 219, 226));
    QPainter painter(&image);
    // Clipped to the box's mask moved by the margin, so anything outside its rounded shape keeps
    // the backdrop colour.
    painter.setClipRegion(box.mask().translated(24, 24));
    painter.drawImage(24, 24, face);
    return image;
}

bool WriteTipSheets(const QString& folder, const QString& suffix) {
    bool ok = SaveImage(
        RenderBox(CMyTipDlg::kNotice, Pick("程序文件已保存。", "The program file was saved.")),
        folder, QStringLiteral("tipdlg_notice_%1.png").arg(suffix));
    ok &= SaveImage(
        RenderBox(CMyTipDlg::kQuestion, Pick("程序正在运行，确定要停止吗？",
                                             "A program is running. Do you want to stop it?")),
        folder, QStringLiteral("tipdlg_question_%1.png").arg(suffix));
    ok &= SaveImage(
        RenderBox(CMyTipDlg::kError,
                  Pick("设定转速超出范围：允许的转速为 100 到 1500 rpm，请重新输入后再启动搅拌。",
                       "The set speed is outside the range of this model: the allowed speed is "
                       "100 to 1500 rpm. Enter a new value and start again.")),
        folder, QStringLiteral("tipdlg_error_%1.png").arg(suffix));
    // Each save is combined with &=, so all three are attempted even after a failure.
    return ok;
}
