#pragma once

#include <QString>
#include <functional>
#include <vector>

#include <array>

#include "widgets/my_base_dlg.h"
#include "widgets/my_bt.h"
#include "widgets/my_st.h"

namespace quorvel {

// What the About page shows, gathered when it is shown.
struct CAboutInfo {
    QString program;     // name and version
    QString qtVersion;   // of the library the program runs with
    QString instrument;  // each magnetic stirrer's name, model, port and command set, a line each
    QString overhead;    // the same of each overhead stirrer
    QString programDir;
    QString logDir;
    QString journalDir;
    QString settingsFile;
};

// The About page for support staff: versions, the connected instruments, where the files
// are, a button that opens the log folder, and the licences of the components. Every row
// is a label of its own, so a screen reader reads it.
class CAboutDlg : public CMyBaseDlg {
public:
    enum : int {
        kOpenLogFolder = 2270,
        kFirstCaption = 2310,  // a row's caption; its value has the id + 10
        kLicencesCaption = 2330,
        kLicenceList = 2331,
    };

    explicit CAboutDlg(std::function<CAboutInfo()> gather, QWidget* parent = nullptr);

    const CAboutInfo& Info() const { return info_; }
    // Reads the facts again and repaints (after a language switch or a new connection).
    void Refresh();
    void RefreshFonts();
    void OnCommand(int id) override;

protected:
    void PrepareData() override;
    void CreateChildren() override;
    void SetDlgFont() override;
    void LayoutChildren() override;
    void SetTexts() override;
    void ShowChildren() override;
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int kRows = 8;
    std::array<std::pair<QString, QString>, kRows> Rows() const;
    int TextHeight(int row) const;
    void StyleLabel(CMySt& label, int format);

    std::function<CAboutInfo()> gather_;
    CAboutInfo info_;
    CMyBt openLogs_;
    std::array<CMySt, kRows> captions_;
    std::array<CMySt, kRows> values_;
    CMySt licencesCaption_;
    CMySt licences_;
};

}  // namespace quorvel
