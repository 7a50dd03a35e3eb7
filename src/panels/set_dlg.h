#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panels/alarm_settings_box.h"
#include "panels/edit_mode_abs.h"
#include "platform/station_settings.h"
#include "widgets/my_base_dlg.h"
#include "widgets/my_drop_ed.h"

namespace quorvel {

class CLanguageInfo;

// The settings page: the choice of the interface language, remote control by lab
// automation (on or off, and its port), and the alarm thresholds of one instrument at a
// time, chosen by its name.
class CSetDlg : public CMyBaseDlg, public CEditModeAbs {
public:
    enum : int {
        kLanguageSelector = 2260,
        kLanguageTag = 3,
        kRemoteSelector = 2400,
        kRemoteTag = 4,
        kRemotePortField = 2401,
        kAlarmSelector = 2402,
        kAlarmTag = 5,
    };
    // The name of the instrument at an index, as its tab shows it.
    using CInstrumentTitle = std::function<QString(size_t)>;
    // The indexes of the instruments that are the station's (none forgotten), in the order
    // of their tabs.
    using CInstrumentOrder = std::function<std::vector<size_t>()>;
    // Runs when the operator switched remote control or gave it a new port; it stores and
    // applies the choice and returns what is served now (one line each), for the page.
    using CRemoteChosen = std::function<QStringList(const CRemoteSettings&)>;

    // languageChosen runs after the service took the new choice: it stores the choice,
    // picks the font face and refreshes every window's texts.
    CSetDlg(CLanguageInfo& language, std::function<void()> languageChosen,
            QWidget* parent = nullptr);

    // Only stores the code: 1 a repeat, 2 code 0, else 0.
    int SetEditMode(int code, bool redraw) override;
    // After a language switch: fonts and the selector's items in the new language.
    void RefreshTexts();
    // After the scale changed: fonts and the selector's metrics.
    void RefreshFonts();

    // The remote-control choice as it stands, what is served, and who applies a change.
    void SetRemote(const CRemoteSettings& current, const QStringList& status, CRemoteChosen chosen);
    // The alarm thresholds of an instrument, kept in its section of the settings file at
    // settingsPath; titleText names its family. Before or after the page is initialised.
    void AddAlarmSettings(CInstrumentController& controller, const std::string& settingsPath,
                          const std::string& section, int titleText);
    CAlarmSettingsBox& AlarmSettings(size_t index) { return *alarms_[index]; }
    size_t AlarmSettingsCount() const { return alarms_.size(); }
    // Names the instruments in the chooser, which offers them in that order.
    void SetInstruments(CInstrumentTitle titles, CInstrumentOrder order);
    // Shows the thresholds of the instrument at index, the others' hidden; not one that is
    // not in the chooser.
    void ShowAlarms(size_t index);
    size_t ShownAlarms() const { return shownAlarms_; }
    // The chooser's names and the thresholds brought up to date, as the page is shown: an
    // instrument may have been renamed or forgotten, or a remote client may have set its
    // thresholds.
    void RefreshAlarms();
    // What is served now, after an instrument was served too.
    void SetRemoteStatus(const QStringList& status);
    void OnCommand(int id) override;

    CMyCb& LanguageSelector() { return selector_; }
    CMyCb& RemoteSelector() { return remote_; }
    CMyCb& AlarmSelector() { return alarmSelector_; }
    CMyEd& RemotePortField() { return port_; }
    const QStringList& RemoteStatus() const { return status_; }
    // Where the caption is painted, as wide as its text.
    QRect CaptionRect() const { return caption_; }

protected:
    void PrepareData() override;
    void CreateChildren() override;
    void SetDlgFont() override;
    void StyleChildren() override;
    void LayoutChildren() override;
    void ShowChildren() override;
    void DrawBackground(QPainter& painter) override;
    intptr_t OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) override;

private:
    void ApplyFonts();
    void FillItems();
    void LayoutRemote(int top);
    void RemoteChosen(CRemoteSettings settings);
    void PortEntered();
    void FillAlarmItems();
    bool Listed(size_t index) const;
    void SelectShownAlarms();
    void LayoutAlarms();
    void CreateAlarms(size_t index);

    CLanguageInfo& language_;
    std::function<void()> languageChosen_;
    CMyCb selector_;
    std::vector<std::unique_ptr<CAlarmSettingsBox>> alarms_;
    CMyCb alarmSelector_;
    QRect alarmCaption_;
    CInstrumentTitle titles_;
    CInstrumentOrder order_;
    // The index of the instrument of each of the chooser's items.
    std::vector<size_t> chooserItems_;
    size_t shownAlarms_ = 0;
    QRect caption_;
    CMyCb remote_;
    CMyEd port_;
    QRect remoteCaption_;
    QRect portCaption_;
    QRect statusRect_;
    CRemoteSettings remoteSettings_;
    QStringList status_;
    CRemoteChosen remoteChosen_;
    int code_ = 0;
};

}  // namespace quorvel
