#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "widgets/my_base_dlg.h"
#include "widgets/my_bt.h"

namespace quorvel {

// What the About page shows, gathered when it is shown.
struct CAboutInfo {
    QString program;     // name and version
    QString qtVersion;   // of the library the program runs with
    QString instrument;  // model, port and command set, or "not connected"
    QString overhead;    // the same of the overhead stirrer
    QString programDir;
    QString logDir;
    QString settingsFile;
};

// The About page for support staff: versions, the connected instrument, where the files
// are, a button that opens the log folder, and the licences of the components.
class CAboutDlg : public CMyBaseDlg {
public:
    enum : int { kOpenLogFolder = 2270 };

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
    void DrawBackground(QPainter& painter) override;
    void showEvent(QShowEvent* event) override;

private:
    std::vector<std::pair<QString, QString>> Rows() const;

    std::function<CAboutInfo()> gather_;
    CAboutInfo info_;
    CMyBt openLogs_;
};

}  // namespace quorvel
