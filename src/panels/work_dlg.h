#pragma once

#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panels/connect_page.h"
#include "panels/exp_ms_dlg.h"
#include "panels/exp_ohs_dlg.h"
#include "panels/instrument_tab.h"
#include "panels/station_instruments.h"

namespace quorvel {

// The work page: one instrument page per instrument stacked on the same area, one shown at
// a time, chosen by their tabs (magnetic stirrers first, then overhead stirrers, then "+",
// the page that connects another instrument). Each page gets the state codes of its own
// panel; a code given to the work page goes to all of them.
class CWorkDlg : public CMyBaseDlg, public CEditModeAbs {
public:
    enum Instrument { kMagnetic = 0, kOverhead = 1, kConnectPage = -2 };
    enum : int { kFirstTabId = 2400, kPlusTab = 2410 };

    // Views of the instruments' controllers; configDir: where the panels remember what
    // they remember.
    CWorkDlg(CStationInstruments& instruments, CRememberedSettings& remembered,
             std::string configDir, QWidget* parent = nullptr);
    ~CWorkDlg() override;

    // 1 a repeat; else passed to every page (2 code 0, else 0).
    int SetEditMode(int code, bool redraw) override;
    // After a language switch: fonts at 17 and every caption of every panel.
    void RefreshTexts();
    // After the scale changed: fonts at 18 and the fonts of every panel.
    void RefreshFonts();
    // The tabs live in band (the main window's caption band), which styles each new one
    // and lays them out when tabs come or their texts change. Before the page is initialised.
    void MakeTabs(QWidget* band, std::function<void(CMyBt&)> styleTab,
                  std::function<void()> tabsChanged);
    // The tabs in the order shown, "+" last while another instrument can be connected.
    std::vector<CMyBt*> Tabs();
    void ShowTabs(bool shown);
    // The command of a tab; false when id is no tab of this page.
    bool OnTabCommand(int id);
    // Shows the page of an instrument (its index), or kConnectPage, and hides the others.
    void ShowInstrument(int instrument);
    int ShownInstrument() const { return shown_; }
    // Shows the "+" page with the port chosen, as for an instrument the start-up scan could
    // not identify.
    void OfferPort(const std::string& port);
    // The operator's name for the instrument, or its model and port, or its family.
    QString InstrumentTitle(int instrument) const;
    void Rename(int instrument, const QString& name);
    // The instrument no longer remembered, as its Forget button does after its question:
    // its name and port dropped and its settings section; a further instrument's tab goes
    // too, and its place serves the next one connected through "+". Not while connected.
    void Forget(int instrument);
    bool Forgotten(int instrument) const {
        return static_cast<size_t>(instrument) < forgotten_.size() && forgotten_[instrument];
    }
    // Connects one more instrument: the index it got, or -1 (the box said why).
    int ConnectNew(const std::string& port, bool magnetic, int model);
    // Every instrument with its port, model and name written to the settings file.
    void RememberInstruments() const;
    // The tabs' marks and texts brought up to date.
    void RefreshTabs();
    // Told the index of each instrument ConnectNew or its own strip connected.
    void SetInstrumentConnected(std::function<void(int)> connected) {
        connected_ = std::move(connected);
    }
    // Told the index of each instrument Forget forgot.
    void SetInstrumentForgotten(std::function<void(int)> forgotten) {
        forgottenListener_ = std::move(forgotten);
    }

    CExpMSDlg& MagPage();
    CExpOhSDlg& OhsPage();
    CExpPage& Page(int instrument) { return *pages_[instrument]; }
    CCtrlPanel& Panel(int instrument);
    CInstrumentTab& Tab(int instrument) { return *tabs_[instrument]; }
    CConnectPage& ConnectPage() { return *connectPage_; }
    CTabNameEditor& NameEditor() { return *nameEditor_; }

protected:
    void PrepareData() override;
    void LayoutChildren() override;
    void ShowChildren() override;

private:
    void SetPagesFont(int fontHeight);
    void AddPage(int instrument);
    // A connected instrument becomes the station's, with its page and tab: its index.
    int AddInstrument(std::unique_ptr<CExpBase> experiment);
    void AddTab(int instrument);
    void StartRename(int instrument);
    // The ports an instrument may be connected to: those no other instrument holds.
    std::vector<std::string> FreePorts(int except) const;
    std::string LogNameOf(int instrument) const;
    // The instrument that takes one connected through "+": the family's first while it was
    // never connected, else a forgotten one; -1 for none.
    int FreeInstrument(bool magnetic) const;
    bool CanConnectAnother() const;
    void KeepSetValues(int instrument, bool keep);

    CStationInstruments& instruments_;
    CRememberedSettings& remembered_;
    const std::string configDir_;
    // The set values of the magnetic stirrers after the first, each from its own section.
    std::deque<CRememberedSettings> moreRemembered_;
    // By instrument index; destroyed from the last.
    std::vector<std::unique_ptr<CExpPage>> pages_;
    std::vector<std::unique_ptr<CInstrumentTab>> tabs_;
    // By instrument index: forgotten by the operator, its tab hidden.
    std::vector<bool> forgotten_;
    std::unique_ptr<CInstrumentTab> plusTab_;
    std::unique_ptr<CConnectPage> connectPage_;
    std::unique_ptr<CTabNameEditor> nameEditor_;
    QWidget* band_ = nullptr;
    std::function<void(CMyBt&)> styleTab_;
    std::function<void()> tabsChanged_;
    std::function<void(int)> connected_;
    std::function<void(int)> forgottenListener_;
    QTimer markTimer_;
    int code_ = 0;
    int shown_ = -1;
    bool tabsShown_ = true;
};

}  // namespace quorvel
