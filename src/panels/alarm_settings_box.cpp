/*
 * Edits an instrument's alarm thresholds as a grid: a switch per row, numeric fields placed by
 * kFieldPlaces, a heater switch on the limit row, and a Save button. Create makes the controls and
 * Place positions them from a design origin scaled to the screen. Refresh sets captions and
 * accessible names, then shows the controller's thresholds. Save reads every switch and field into
 * a fresh CAlarmThresholds and stops at the first bad field with a complaint. Otherwise it hands
 * the values to the controller and writes them to the profile section. Temperature rows drop out
 * of the layout when the instrument has no temperature.
 */
#include "panels/alarm_settings_box.h"

#include <QPainter>
#include <cmath>

#include "engine/control/alarm_settings.h"
#include "engine/control/instrument_controller.h"
#include "language/language_info.h"
#include "panels/panel_layout.h"
#include "platform/profile_file.h"
#include "widgets/lang_text.h"
#include "widgets/picture.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

// Texts: the rows' captions, the column headers, the heater switch, Save, the complaint.
constexpr std::array<int, CAlarmSettingsBox::kRows> kRowTexts = {616, 617, 618, 619, 620, 621, 622};
// A zero means column 1 has no header: Draw skips it, and a field in that column gets no header
// part in its accessible name.
constexpr std::array<int, 4> kHeaderTexts = {613, 0, 614, 615};
constexpr int kHeaterOffText = 623;
constexpr int kSaveText = 624;
constexpr int kBadValueText = 626;

// The switch of each row, and the heater's at the limit.
constexpr std::array<bool CAlarmThresholds::*, CAlarmSettingsBox::kRows> kRowSwitches = {
    &CAlarmThresholds::speedOn,    &CAlarmThresholds::notReachedOn,
    &CAlarmThresholds::tooHighOn,  &CAlarmThresholds::limitOn,
    &CAlarmThresholds::linkLostOn, &CAlarmThresholds::journalFailedOn,
    &CAlarmThresholds::runFailedOn};

// Where each number of AlarmNumbers() sits, in its order: row, column and unit.
struct CFieldPlace {
    int row;
    int column;
    const char* unit;
};
// Entry i here and entry i of AlarmNumbers() must describe the same number, since ShowValues and
// Save pair them by position; an empty unit draws no unit label.
constexpr std::array<CFieldPlace, CAlarmSettingsBox::kFields> kFieldPlaces = {{
    {0, 0, "%"},
    {0, 1, "rpm"},
    {0, 2, ""},
    {0, 3, ""},
    {1, 0, "°C"},
    {1, 3, ""},
    {2, 0, "°C"},
    {2, 2, ""},
    {3, 0, "°C"},
    {4, 2, ""},
}};

// Design geometry, from the box's origin: the title, the headers, then a row each.
constexpr int kRowPitch = 52;
// Row 0 sits at y 96, below the title at 0 and the headers at 48; with kRowPitch 52, the third row
// shown sits at 96 + 104 = 200.
constexpr int kFirstRowY = 96;
// The switch caption fills 330 of the 340 units before column 0.
constexpr int kSwitchWidth = 330;
constexpr std::array<int, 4> kColumnX = {340, 490, 650, 760};
constexpr int kFieldWidth = 96;
constexpr int kUnitWidth = 48;

// A number held in tenths, such as 235, shows as "23.5"; any other number shows as its integer.
QString FieldText(int32_t value, bool tenths) {
    return tenths ? QString::number(value / 10.0, 'f', 1) : QString::number(value);
}

// The number typed, in the number's own units; false when it is none or out of range.
bool ReadField(const QString& text, const CAlarmNumber& number, int32_t* value) {
    bool ok = false;
    const double typed = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(typed)) return false;
    // For a tenths number, "23.46" becomes 234.6 and rounds to 235, so extra decimals are rounded,
    // not refused; min and max are compared in these stored units.
    const double scaled = std::round(number.tenths ? typed * 10.0 : typed);
    if (scaled < number.min || scaled > number.max) return false;
    // A whole-unit number refuses a fraction: "12.5" rounds to 13, which differs from 12.5, so it
    // fails.
    if (!number.tenths && scaled != typed) return false;
    *value = static_cast<int32_t>(scaled);
    return true;
}

void StyleSwitch(CMyCheckBt& check) {
    CCheckLook look;
    look.uncheckedText = qRgb(0x39, 0x45, 0x65);
    look.checkedText = look.uncheckedText;
    look.pictureMode = true;
    look.pictureBoxWidth = 28;
    look.textLeftOffset = 6;
    check.SetLook(look);
    check.SetPicture(PicturePath(QStringLiteral("CheckBox.png")), 4);
}

}  // namespace

// The box keeps a reference to controller, which must outlive it.
CAlarmSettingsBox::CAlarmSettingsBox(CInstrumentController& controller, std::string settingsPath,
                                     std::string section, int titleText)
    : controller_(controller),
      settingsPath_(std::move(settingsPath)),
      section_(std::move(section)),
      titleText_(titleText) {}

// Made row by row, so that Tab goes through the page in reading order.
void CAlarmSettingsBox::Create(QWidget* parent, int firstId) {
    firstId_ = firstId;
    for (size_t row = 0; row < kRows; ++row) {
        // Control ids are firstId plus an offset: the row for a switch, kFirstField plus the index
        // for a field, and kHeaterSwitch and kSave for the rest.
        switches_[row].Create(parent, firstId + static_cast<int>(row));
        for (size_t field = 0; field < kFields; ++field) {
            // A field is created with its row, after the row's switch, so in Tab order a row's
            // fields follow its switch, and the heater switch follows the limit row's fields.
            if (static_cast<size_t>(kFieldPlaces[field].row) != row) continue;
            fields_[field].Create(parent, firstId + kFirstField + static_cast<int>(field));
        }
        if (row == kLimitRow) heaterSwitch_.Create(parent, firstId + kHeaterSwitch);
    }
    save_.Create(parent, firstId + kSave);
}

// Lists only the controls of rows now shown, plus Save, which is always there; the list is grouped
// by kind, not in the Tab order Create set up.
std::vector<QWidget*> CAlarmSettingsBox::Widgets() {
    std::vector<QWidget*> widgets;
    for (size_t row = 0; row < kRows; ++row) {
        if (RowShown(row)) widgets.push_back(&switches_[row]);
    }
    if (RowShown(kLimitRow)) widgets.push_back(&heaterSwitch_);
    for (size_t field = 0; field < kFields; ++field) {
        if (RowShown(static_cast<size_t>(kFieldPlaces[field].row)))
            widgets.push_back(&fields_[field]);
    }
    widgets.push_back(&save_);
    return widgets;
}

void CAlarmSettingsBox::ApplyFonts() {
    for (CMyCheckBt& check : switches_)
        SetControlFont(check);
    SetControlFont(heaterSwitch_);
    for (CMyEd& field : fields_)
        SetControlFont(field);
    SetControlFont(save_);
}

void CAlarmSettingsBox::Style() {
    for (CMyCheckBt& check : switches_)
        StyleSwitch(check);
    StyleSwitch(heaterSwitch_);
    for (CMyEd& field : fields_)
        StyleField(field);
    StyleButton(save_);
}

// The temperature rows are left out for an instrument without a temperature.
bool CAlarmSettingsBox::RowShown(size_t row) const {
    constexpr size_t kFirstTemperatureRow = 1;
    constexpr size_t kLastTemperatureRow = 3;
    // Rows 1 to 3 (not reached, too high, limit) depend on a temperature; rows 0 and 4 to 6 always
    // show.
    return controller_.Info().secondIsTemperature || row < kFirstTemperatureRow ||
           row > kLastTemperatureRow;
}

// row kRows is the line below the last row shown.
QRect CAlarmSettingsBox::Cell(int row, int column) const {
    // The line is the number of shown rows above row, so hidden rows close up: without a
    // temperature, row 4 counts only row 0 and lands at y 96 + 52 = 148 from the origin.
    int line = 0;
    for (size_t r = 0; r < static_cast<size_t>(row) && r < kRows; ++r)
        line += RowShown(r) ? 1 : 0;
    // Column -1 is the switch at the box's left edge; every cell is kFieldWidth wide until the
    // caller widens it.
    const int x = column < 0 ? 0 : kColumnX[static_cast<size_t>(column)];
    return QRect(origin_.x() + x, origin_.y() + kFirstRowY + kRowPitch * line, kFieldWidth,
                 kRowHeight);
}

void CAlarmSettingsBox::Place(int left, int top) {
    // Cell and Draw both read origin_, so Place must run before either is used.
    origin_ = QPoint(left, top);
    // Geometry is kept in design units and converted per axis only when set on a widget.
    const auto scaled = [](const QRect& r) {
        return QRect(ScaleX(r.x()), ScaleY(r.y()), ScaleX(r.width()), ScaleY(r.height()));
    };
    for (size_t row = 0; row < kRows; ++row) {
        QRect place = Cell(static_cast<int>(row), -1);
        place.setWidth(kSwitchWidth);
        switches_[row].setGeometry(scaled(place));
    }
    QRect heater = Cell(static_cast<int>(kLimitRow), 1);
    // 650 - 490 - 8 = 152 units, leaving an 8-unit gap before column 2.
    heater.setWidth(kColumnX[2] - kColumnX[1] - 8);
    heaterSwitch_.setGeometry(scaled(heater));
    for (size_t field = 0; field < kFields; ++field)
        fields_[field].setGeometry(
            scaled(Cell(kFieldPlaces[field].row, kFieldPlaces[field].column)));
    // Save sits in column 3, on the line under the last shown row.
    QRect save = Cell(static_cast<int>(kRows), 3);
    save_.setGeometry(scaled(save));
}

void CAlarmSettingsBox::Refresh() {
    for (size_t row = 0; row < kRows; ++row)
        switches_[row].SetText(LangText(kRowTexts[row]));
    heaterSwitch_.SetText(LangText(kHeaterOffText));
    save_.SetText(LangText(kSaveText));
    for (size_t field = 0; field < kFields; ++field) {
        const CFieldPlace& place = kFieldPlaces[field];
        const int header = kHeaderTexts[static_cast<size_t>(place.column)];
        QString name = LangText(kRowTexts[static_cast<size_t>(place.row)]);
        // Field 0 reads as its row caption, a dot, header 613 and "(%)"; field 1, in the
        // headerless column, gets only the caption and "(rpm)".
        if (header != 0) name += QStringLiteral(" · ") + LangText(header);
        if (*place.unit != '\0') name += QStringLiteral(" (") + QString::fromUtf8(place.unit) + ')';
        fields_[field].setAccessibleName(name);
    }
    // This reloads the controller's thresholds, so edits not yet saved are replaced.
    ShowValues(controller_.AlarmThresholds());
}

void CAlarmSettingsBox::ShowValues(const CAlarmThresholds& thresholds) {
    for (size_t row = 0; row < kRows; ++row)
        switches_[row].SetChecked(thresholds.*kRowSwitches[row]);
    heaterSwitch_.SetChecked(thresholds.switchOffAtLimit);
    const std::span<const CAlarmNumber> numbers = AlarmNumbers();
    for (size_t field = 0; field < kFields; ++field)
        fields_[field].SetText(FieldText(thresholds.*numbers[field].member, numbers[field].tenths));
}

int CAlarmSettingsBox::Save(QString* complaint) {
    CAlarmThresholds thresholds;
    for (size_t row = 0; row < kRows; ++row)
        thresholds.*kRowSwitches[row] = switches_[row].Checked();
    thresholds.switchOffAtLimit = heaterSwitch_.Checked();
    const std::span<const CAlarmNumber> numbers = AlarmNumbers();
    for (size_t field = 0; field < kFields; ++field) {
        const CAlarmNumber& number = numbers[field];
        // ReadField writes into the member only on success; a failing field ends the save before
        // the controller sees anything, and the complaint gives the field's name with min and max
        // in display form.
        if (ReadField(fields_[field].FieldText(), number, &(thresholds.*number.member))) continue;
        *complaint = QString::fromStdString(
            FormatText(LangText(kBadValueText).toStdString(),
                       {fields_[field].accessibleName().toStdString(),
                        FieldText(number.min, number.tenths).toStdString(),
                        FieldText(number.max, number.tenths).toStdString()}));
        fields_[field].setFocus();
        // 1 means nothing was applied: the controller and the file keep their old values.
        return 1;
    }
    controller_.SetAlarmThresholds(thresholds);
    // Shows the values as stored, so a tenths field typed as "23.46" now reads "23.5".
    ShowValues(thresholds);
    // -1 means the controller already holds the new thresholds but writing the profile section did
    // not succeed.
    return WriteAlarmThresholds(settingsPath_, thresholds, section_) == kProfileWritten ? 0 : -1;
}

void CAlarmSettingsBox::Draw(QPainter& painter) const {
    const auto scaled = [](const QRect& r) {
        return QRect(ScaleX(r.x()), ScaleY(r.y()), ScaleX(r.width()), ScaleY(r.height()));
    };
    const int single = kTextLeft | kTextVCenter | kTextSingleLine;
    DrawFormattedText(painter, scaled(QRect(origin_, QSize(800, 40))), LangText(titleText_),
                      single);
    for (size_t column = 0; column < kHeaderTexts.size(); ++column) {
        if (kHeaderTexts[column] == 0) continue;
        const QRect header(origin_.x() + kColumnX[column], origin_.y() + 48, 150, 40);
        DrawFormattedText(painter, scaled(header), LangText(kHeaderTexts[column]), single);
    }
    for (const CFieldPlace& place : kFieldPlaces) {
        // Units are drawn only for shown rows; fields of hidden rows draw nothing here.
        if (*place.unit == '\0' || !RowShown(static_cast<size_t>(place.row))) continue;
        const QRect field = Cell(place.row, place.column);
        // QRect::right() is left + width - 1, so the label starts 6 units past the field's last
        // column.
        const QRect unit(field.right() + 6, field.y(), kUnitWidth, field.height());
        DrawFormattedText(painter, scaled(unit), QString::fromUtf8(place.unit), single);
    }
}

}  // namespace quorvel
