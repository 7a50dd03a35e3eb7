#pragma once

#include <QShortcut>
#include <QStringList>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "panels/edit_mode_abs.h"
#include "platform/station_settings.h"
#include "widgets/my_base_dlg.h"
#include "widgets/my_bt.h"
#include "widgets/my_dlg_size_bt.h"

namespace quorvel {

class CAboutDlg;
class CAlarmNotifier;
class CQuorvelApp;
class CSetDlg;
class CStationInstruments;
class CStationRemote;
class CWorkDlg;

// The main window: a frameless window over the work area with a painted caption band,
// the page buttons, the caption buttons and the pages below the band. Every way of
// closing it goes through one path that asks, stops every running function and joins
// every worker before the pages go.
class CQuorvelDlg : public CMyBaseDlg, public CEditModeAbs {
public:
    enum : int {
        kWorkPageButton = 2236,
        kMagTabButton = 2237,
        kOhsTabButton = 2238,
        kSetPageButton = 2239,
        kAboutButton = 1075,
        kMinimiseButton = 1071,
        kSizeButton = 1072,
        kCloseButton = 1073,
    };
    enum Page { kNoPage = 0, kWorkPage = 1, kSetPage = 2, kAboutPage = 3 };
    static constexpr int kCaptionHeight = 72;
    static constexpr double kReducedSize = 0.88;

    explicit CQuorvelDlg(CQuorvelApp& app, QWidget* parent = nullptr);
    ~CQuorvelDlg() override;

    // 1 a repeat; else passed to the work page (2 code 0, else 0).
    int SetEditMode(int code, bool redraw) override;
    int CurrentCode() const { return code_; }
    // After a language switch: fonts, button texts and every page's texts.
    void RefreshTexts();
    // Full work area <-> 0.88 of it, with the scale factors and fonts to match.
    void ToggleSize();
    double SizeFactor() const { return sizeFactor_; }
    void ShowPage(int page);
    int CurrentPage() const { return currentPage_; }
    // The close path. ask: the question first (text 5, or the running functions when
    // something runs); false when the operator said no. Then every running function is
    // stopped and every worker joined, and the window closes.
    bool CloseStation(bool ask);
    bool Closing() const { return closing_; }
    bool Minimised() const { return minimised_; }
    // How often a press on the caption band asked the window system to move the window.
    int MoveRequests() const { return moveRequests_; }

    void OnCommand(int id) override;
    void reject() override;

    CWorkDlg& WorkPage() { return *work_; }
    CSetDlg& SetPage() { return *settings_; }
    CAboutDlg& AboutPage() { return *about_; }
    CStationInstruments& Instruments() { return *instruments_; }

protected:
    void PlaceWindow() override;
    void CreateChildren() override;
    void SetDlgFont() override;
    void StyleChildren() override;
    void LayoutChildren() override;
    void SetTexts() override;
    void ShowChildren() override;
    void DrawBackground(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void LanguageChosen();
    void ApplyFonts();
    void SetButtonTexts();
    void StylePageButton(CMyBt& button, bool current);
    void StyleTab(CMyBt& tab);
    // The instrument tabs side by side from the page buttons on, narrower as they grow in
    // number; the title takes the room left.
    void LayoutTabs();
    // The instrument's thresholds on the settings page.
    void AddAlarmSettings(const std::string& settingsPath, size_t index);
    std::string SettingsPath() const;
    void ReadAlarmsOf(int index);
    // One connected through "+" or its strip gets what those connected at start got.
    void InstrumentConnected(int index);
    void InstrumentForgotten(int index);
    QStringList RemoteLines() const;
    QWidget* PageWidget(int page);
    CMyBt* PageButton(int page);
    bool InCaption(const QPoint& point) const;
    QString CloseQuestion() const;
    QStringList ServeRemote(const CRemoteSettings& settings);
    // The instrument's panel shows how it is served now.
    void ShowRemote(size_t index);

    CQuorvelApp& app_;
    // A controller for each instrument; the pages that view them go first.
    std::unique_ptr<CStationInstruments> instruments_;
    // Serves the instruments to lab automation while the settings say so.
    std::unique_ptr<CStationRemote> remote_;
    // The desktop hears of each instrument's alarms.
    std::vector<std::unique_ptr<CAlarmNotifier>> notifiers_;
    std::unique_ptr<CWorkDlg> work_;
    std::unique_ptr<CSetDlg> settings_;
    std::unique_ptr<CAboutDlg> about_;
    CMyBt workButton_;
    CMyBt setButton_;
    CMyBt aboutButton_;
    std::array<CMyDlgSizeBt, 3> captionButtons_;
    CFontSet captionFont_;
    QRect title_;
    int captionHeight_ = kCaptionHeight;
    int borderWidth_ = 1;
    double sizeFactor_ = 1.0;
    int currentPage_ = kNoPage;
    int code_ = 0;
    bool minimised_ = false;
    bool closing_ = false;
    bool movePending_ = false;  // pressed on the band of the reduced window
    QPoint pressPoint_;
    int moveRequests_ = 0;
    // Escape anywhere in the window asks to close, whichever control has the focus; an open
    // drop-down list, a cell editor or a box takes it first.
    QShortcut escape_{QKeySequence(Qt::Key_Escape), this};
};

}  // namespace quorvel
