/*
 * Builds the button, check-and-label and input-field gallery sheets and saves each as a PNG
 * picture, with every control shown in each of its states. Each Write function opens a
 * CGallerySheet, starts rows with BeginRow and adds controls left to right. States are forced
 * after a control is added: through DriveState for buttons, and through attributes, focus and
 * editing calls for fields and selectors. Focus and editing need the sheet shown, activated and
 * its events processed, so those calls come after show. Pick chooses every text by the language
 * singleton and serves the chart sheets too.
 */
#include "control_sheets.h"

#include <QCoreApplication>
#include <QPainter>
#include <memory>

#include "gallery_sheet.h"
#include "language/language_info.h"
#include "widgets/my_bt.h"
#include "widgets/my_check_bt.h"
#include "widgets/my_dlg_size_bt.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_ed.h"
#include "widgets/my_run_stop_bt.h"
#include "widgets/my_st.h"
#include "widgets/my_time_ed.h"
#include "widgets/picture.h"
#include "widgets/ui_scale.h"

using namespace quorvel;

QString Pick(const char* chinese, const char* english) {
    const CLanguageInfo* language = CLanguageInfo::GetInstance();
    // With no language instance the English text is used; both texts are read as UTF-8.
    return QString::fromUtf8(language != nullptr && language->IsChinese() ? chinese : english);
}

namespace {

// Indexed by the state numbers 0 to 3 that the rows loop over; StateName takes only those four
// values.
const char* const kStateNames[4][2] = {
    {"正常", "normal"}, {"悬停", "hover"}, {"按下", "pressed"}, {"禁用", "disabled"}};

QString StateName(int state) {
    return Pick(kStateNames[state][0], kStateNames[state][1]);
}

// A piece of a window's caption band with a caption button on it, which shows the band
// through in its normal state.
class CCaptionBand : public QWidget {
public:
    // The button is a child of the band and is shown with it; resizeEvent keeps it covering the
    // whole band.
    explicit CCaptionBand(int kind) : button(this, 0, kind) { button.show(); }

    CMyDlgSizeBt button;

protected:
    void resizeEvent(QResizeEvent*) override { button.setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override {
        // The same blue as fill[0] of the caption look in WriteButtonSheet.
        QPainter(this).fillRect(rect(), QColor(0x24, 0x4C, 0x84));
    }
};

template <class T>
std::unique_ptr<T> Styled(const CBtLook& look, const QString& text, int fontHeight = 16) {
    auto button = std::make_unique<T>();
    button->SetLook(look);
    button->SetText(text);
    button->SetFont(g_FontFace, fontHeight, 400);
    return button;
}

void AddButtonRow(CGallerySheet& sheet, const QString& title, const CBtLook& look,
                  const QString& picture = QString()) {
    sheet.BeginRow(title, 44);
    // One 130-wide button per state; the loop index is both the state DriveState forces and the
    // index of its caption.
    for (int state = 0; state < 4; ++state) {
        auto button = Styled<CMyBt>(look, Pick("导出数据", "Export data"));
        if (!picture.isEmpty()) {
            button->SetPicture(picture, 1);
            button->SetPicturePlacement(CMyBt::Placement::Left, QPoint(8, 10));
            CBtLook shifted = look;
            shifted.textMarginLeft = 24;
            button->SetLook(shifted);
        }
        DriveState(sheet.Add(std::move(button), 130, StateName(state)), state);
    }
}

}  // namespace

bool WriteButtonSheet(const QString& folder, const QString& suffix) {
    CGallerySheet sheet(Pick("按钮", "Buttons"), 1000, 720);
    CBtLook white;
    white.background = qRgb(246, 247, 249);
    AddButtonRow(sheet, Pick("按钮（默认）", "Push button (defaults)"), CBtLook());
    AddButtonRow(sheet, Pick("按钮（浅色背景）", "Push button, light background"), white);
    // The looks build on each other: gradient and plain start from white, and the rounded row
    // keeps plain's antialiasing switched off.
    CBtLook gradient = white;
    gradient.gradient = true;
    AddButtonRow(sheet, Pick("渐变填充", "Gradient fill"), gradient);
    CBtLook plain = white;
    plain.antiAliased = false;
    AddButtonRow(sheet, Pick("普通绘制", "Plain drawing"), plain);
    plain.rounded = true;
    AddButtonRow(sheet, Pick("普通圆角", "Plain, rounded"), plain);

    sheet.BeginRow(Pick("启动/停止按钮", "Start/stop button"), 44);
    // Both captions are set for every mode; the caption under each button shows the mode's numeric
    // value.
    for (const int mode :
         {CMyRunStopBt::kStartMode, CMyRunStopBt::kStopMode, CMyRunStopBt::kNoCaption}) {
        auto button = Styled<CMyRunStopBt>(white, QString(), 18);
        button->SetCaptions(Pick("开始搅拌", "Start stirring"), Pick("停止搅拌", "Stop stirring"));
        button->SetMode(mode);
        sheet.Add(std::move(button), 130, Pick("模式 %1", "mode %1").arg(mode));
    }
    // The ring of a focus that came from the keyboard (a click shows none).
    sheet.BeginRow(Pick("键盘焦点", "Keyboard focus"), 44);
    CMyBt& focused = sheet.Add(Styled<CMyBt>(white, Pick("导出数据", "Export data")), 130,
                               Pick("Tab 键到达", "reached by Tab"));
    sheet.BeginRow(Pick("标题栏按钮", "Caption buttons"), 34);
    CBtLook caption;
    // Four fill colours for the caption buttons; for the close buttons, a copy of this look gets
    // red as its second and third colours.
    caption.fill = {0xFF244C84, 0xFF42A6BE, 0xFF283D5D, 0xFF8FC5A3};
    for (const int kind :
         {CMyDlgSizeBt::kMinimize, CMyDlgSizeBt::kSizeToggle, CMyDlgSizeBt::kClose}) {
        for (int state = 0; state < 4; ++state) {
            // Three kinds times four states gives twelve bands, each 46 wide; the state is forced
            // on the band's button, not on the band.
            auto band = std::make_unique<CCaptionBand>(kind);
            CBtLook look = caption;
            if (kind == CMyDlgSizeBt::kClose) look.fill[1] = look.fill[2] = 0xFFE04343;
            band->button.SetLook(look);
            DriveState(sheet.Add(std::move(band), 46, StateName(state)).button, state);
        }
    }
    sheet.show();
    sheet.activateWindow();
    QCoreApplication::processEvents();
    // Focus is set last, once the sheet is shown, activated and its events processed, and with
    // TabFocusReason, the keyboard reason the ring needs.
    focused.setFocus(Qt::TabFocusReason);
    return SaveImage(sheet.Render(), folder, QStringLiteral("buttons_%1.png").arg(suffix));
}

bool WriteCheckAndLabelSheet(const QString& folder, const QString& suffix) {
    CGallerySheet sheet(Pick("复选按钮与标签", "Check buttons and labels"), 940, 520);
    const char* const names[4][2] = {{"未选", "unchecked"},
                                     {"已选", "checked"},
                                     {"未选 禁用", "unchecked, disabled"},
                                     {"已选 禁用", "checked, disabled"}};
    // Three rows of four: checked when i is odd, disabled when i is 2 or 3, matching the order of
    // names.
    for (const int style : {0, 1, 2}) {
        const char* const titles[3][2] = {{"图片样式", "Picture style"},
                                          {"普通样式", "Plain style"},
                                          {"圆形指示", "Round indicator"}};
        sheet.BeginRow(Pick(titles[style][0], titles[style][1]), style == 2 ? 30 : 28);
        for (int i = 0; i < 4; ++i) {
            auto check = std::make_unique<CMyCheckBt>();
            CCheckLook look;
            // Style 0 draws the picture in a 28-wide box with its own text colour; style 2 draws a
            // round indicator with no text in a 30-wide control.
            look.pictureMode = style == 0;
            look.roundIndicator = style == 2;
            look.pictureBoxWidth = style == 0 ? 28 : 0;
            if (style == 0) look.uncheckedText = look.checkedText = qRgb(57, 69, 101);
            check->SetLook(look);
            check->SetPicture(PicturePath(QStringLiteral("CheckBox.png")), 4);
            check->SetFont(g_FontFace, 16, 400);
            if (style != 2) check->SetText(Pick("设定转速", "Set speed"));
            check->SetChecked(i % 2 == 1);
            const int width = style == 2 ? 30 : 140;
            sheet.Add(std::move(check), width, Pick(names[i][0], names[i][1]), 140)
                .setEnabled(i < 2);
        }
    }
    sheet.BeginRow(Pick("标签", "Labels"), 40);
    const char* const labelNames[4][2] = {{"透明背景", "transparent"},
                                          {"纯色背景", "solid background"},
                                          {"圆角背景", "rounded background"},
                                          {"多行居中", "several lines"}};
    for (int i = 0; i < 4; ++i) {
        auto label = std::make_unique<CMySt>();
        CStLook look;
        // Centring is added to the look's default format with |=, so the format's other flags
        // stay.
        look.textFormat |= kTextCenter;
        look.solidBackground = i == 1;
        look.roundedBackground = i == 2;
        // Only the last label may wrap; its two-line text uses a smaller 13-pixel font.
        look.singleLine = i != 3;
        label->SetLook(look);
        label->SetFont(g_FontFace, i == 3 ? 13 : 18, 400);
        label->SetTextColor(i == 2 ? QColor(Qt::white) : QColor(57, 69, 101));
        label->SetText(
            i == 3 ? Pick("转速 1500 rpm\n温度 250.0 ℃", "Speed 1500 rpm\nTemperature 250.0 °C")
                   : Pick("实际转速 1500", "Speed 1500 rpm"));
        sheet.Add(std::move(label), 170, Pick(labelNames[i][0], labelNames[i][1]));
    }
    sheet.BeginRow(Pick("型号图片", "Model pictures"), 120);
    // The file name of each picture is its caption.
    for (const QString& name : {QStringLiteral("Lumo-1.png"), QStringLiteral("Lumo-4.png"),
                                QStringLiteral("Lumo-8.png"), QStringLiteral("Torva-4.jpg")}) {
        auto label = std::make_unique<CMySt>();
        label->SetPicture(PicturePath(name), QRect(), 1);
        sheet.Add(std::move(label), 160, name);
    }
    return SaveImage(sheet.Render(), folder, QStringLiteral("checks_labels_%1.png").arg(suffix));
}

namespace {

// Takes and returns a CMyEd pointer, so the CMyTimeEd below goes through the same helper and is
// handled as a CMyEd.
std::unique_ptr<CMyEd> Field(std::unique_ptr<CMyEd> field, const QString& text) {
    field->SetFont(g_FontFace, 18, 400);
    field->SetText(text);
    return field;
}

std::unique_ptr<CMyCb> Selector() {
    auto selector = std::make_unique<CMyCb>();
    selector->SetFont(g_FontFace, 18, 400);
    selector->SetItems({Pick("温控模式一", "Heating mode 1"), Pick("温控模式二", "Heating mode 2"),
                        Pick("温控模式三", "Heating mode 3")});
    selector->SetDropDownOnly(true);
    // Index 1, the second mode, shows as selected.
    selector->SelectItem(1);
    return selector;
}

}  // namespace

bool WriteFieldSheet(const QString& folder, const QString& suffix) {
    CGallerySheet sheet(Pick("输入框", "Input fields"), 940, 480);
    // Shown and activated before any control is added, so the focus and editing set on the rows
    // below take effect at once.
    sheet.show();
    sheet.activateWindow();
    QCoreApplication::processEvents();
    sheet.BeginRow(Pick("数值输入框", "Number field"), 36);
    for (int state = 0; state < 4; ++state) {
        CMyEd& field =
            sheet.Add(Field(std::make_unique<CMyEd>(), QStringLiteral("1250.00")), 150,
                      StateName(state).replace(Pick("按下", "pressed"), Pick("输入中", "focused")));
        // WA_UnderMouse marks the field as hovered without moving a real pointer.
        if (state == CMyEd::kHover) field.setAttribute(Qt::WA_UnderMouse);
        if (state == CMyEd::kFocused) {
            // Editing begins and all text is selected, so the focused field shows its selection.
            field.BeginEdit();
            field.SelectAll();
        }
        if (state == CMyEd::kDisabled) field.setEnabled(false);
    }
    sheet.BeginRow(Pick("文本与密码", "Text and password"), 36);
    sheet.Add(Field(std::make_unique<CMyEd>(), Pick("磁力搅拌器 实验一", "Stirring run, 25 °C")),
              220, Pick("文本", "text"));
    CMyEd& masked =
        sheet.Add(Field(std::make_unique<CMyEd>(), QString()), 150, Pick("密码", "masked"));
    // Only masked is named; the other switches keep their default values.
    masked.SetSwitches({.masked = true});
    masked.SetText(QStringLiteral("secret"));
    CMyEd& time = sheet.Add(Field(std::make_unique<CMyTimeEd>(), QStringLiteral("0130")), 150,
                            Pick("时间（输入 0130）", "time, typed 0130"));
    auto shown = std::make_unique<CMySt>();
    shown->SetFont(g_FontFace, 18, 400);
    shown->SetTextColor(QColor(57, 69, 101));
    // Read once here, right after 0130 was set, so the label shows how the time field reads that
    // input back; later edits do not change it.
    shown->SetText(QStringLiteral("→ ") + time.ReadText());
    sheet.Add(std::move(shown), 150, Pick("读出", "read back"));

    sheet.BeginRow(Pick("下拉选择框", "Selector"), 36);
    for (int state = 0; state < 4; ++state) {
        CMyCb& inState = sheet.Add(
            Selector(), 150,
            StateName(state).replace(Pick("按下", "pressed"), Pick("键盘焦点", "keyboard focus")));
        if (state == CMyEd::kHover) inState.setAttribute(Qt::WA_UnderMouse);
        if (state == CMyEd::kFocused) inState.setFocus(Qt::TabFocusReason);
        if (state == CMyEd::kDisabled) inState.setEnabled(false);
    }
    // The open list covers the place of a caption, so the row's title says it.
    sheet.BeginRow(Pick("下拉选择框（展开）", "Selector, its list open"), 36);
    CMyCb& cb = sheet.Add(Selector(), 220);
    // Opened before Render, but the list is a separate window, so the sheet's grab leaves it out.
    cb.ToggleDropDown();
    QImage image = sheet.Render();
    {
        // The list is a window of its own: put its picture where it opened.
        QPainter painter(&image);
        painter.drawImage(sheet.mapFromGlobal(cb.Popup().pos()), cb.Popup().grab().toImage());
    }
    // Hidden again so the open list does not stay on screen after the picture is taken.
    cb.Popup().hide();
    return SaveImage(image, folder, QStringLiteral("fields_%1.png").arg(suffix));
}
