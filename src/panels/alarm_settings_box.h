#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "engine/control/alarm_thresholds.h"
#include "widgets/my_bt.h"
#include "widgets/my_check_bt.h"
#include "widgets/my_ed.h"

class QPainter;
class QWidget;

namespace quorvel {

class CInstrumentController;

// One instrument's alarm thresholds on the settings page: a row per condition with its
// switch and its values (tolerance or margin or limit, hold and settling times), and a
// Save button that checks the values, writes them to the instrument's section of the
// settings file and hands them to its controller.
class CAlarmSettingsBox {
public:
    static constexpr size_t kRows = 7;
    static constexpr size_t kFields = 10;
    // Window ids from the first one given: the row switches, the heater switch, the fields,
    // the Save button.
    static constexpr int kHeaterSwitch = static_cast<int>(kRows);
    static constexpr int kFirstField = kHeaterSwitch + 1;
    static constexpr int kSave = kFirstField + static_cast<int>(kFields);
    static constexpr int kIdCount = kSave + 1;

    CAlarmSettingsBox(CInstrumentController& controller, std::string settingsPath,
                      std::string section, int titleText);

    void Create(QWidget* parent, int firstId);
    void ApplyFonts();
    void Style();
    // The box at its place on the design grid (left, top), rows 44 high.
    void Place(int left, int top);
    // Captions and names in the active language; the values as the controller has them.
    void Refresh();
    int SaveId() const { return firstId_ + kSave; }
    // Every control of the box, for the page's layout and showing.
    std::vector<QWidget*> Widgets();
    // The title, the column headers and the units.
    void Draw(QPainter& painter) const;

    // 0 saved; 1 a value is not a number in its range (complaint names it, nothing saved);
    // -1 the settings file was not written (the controller has the values all the same).
    int Save(QString* complaint);

    CMyCheckBt& Switch(size_t row) { return switches_[row]; }
    CMyEd& Field(size_t field) { return fields_[field]; }
    CMyBt& SaveButton() { return save_; }

private:
    static constexpr size_t kLimitRow = 3;
    bool RowShown(size_t row) const;
    void ShowValues(const CAlarmThresholds& thresholds);
    QRect Cell(int row, int column) const;

    CInstrumentController& controller_;
    const std::string settingsPath_;
    const std::string section_;
    const int titleText_;
    int firstId_ = 0;
    QPoint origin_;  // design pixels
    std::array<CMyCheckBt, kRows> switches_;
    CMyCheckBt heaterSwitch_;
    std::array<CMyEd, kFields> fields_;
    CMyBt save_;
};

}  // namespace quorvel
