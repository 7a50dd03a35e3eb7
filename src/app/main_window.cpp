#include "app/main_window.h"

#include <QTimer>

#include "app/open_folder.h"
#include "app/unfinished_runs_notice.h"

#include "app/quit_signals.h"
#include "app/quorvel_app.h"
#include "app/quorvel_dlg.h"
#include "app/startup_connection.h"
#include "app/startup_notice.h"
#include "panels/work_dlg.h"
#include "widgets/dialog_owner.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel {

namespace {

constexpr int kSearchingText = 257;
constexpr int kUnidentifiedText = 508;

// The "+" page shows the first such port chosen; the box names them all.
void OfferUnidentified(CWorkDlg& work, const std::vector<std::string>& ports) {
    if (ports.empty()) return;
    QStringList names;
    for (const std::string& port : ports)
        names << QString::fromStdString(port);
    work.OfferPort(ports.front());
    CMyTipDlg::ShowNotice(
        LangFormat(kUnidentifiedText, {names.join(QStringLiteral(", ")).toStdString()}));
}

}  // namespace

void RunMainWindow(CQuorvelApp& app) {
    CDiscovery found;
    {
        CStartupNotice notice(LangText(kSearchingText));
        notice.ShowNow();
        found = ConnectInstruments(app.g_ExpList, app.Places.configDir);
    }
    if (!ReportDiscovery(found)) return;
    CQuorvelDlg window(app);
    SetDialogOwner(&window);
    const CQuitSignals quitSignals([&window] { window.CloseStation(false); });
    // Runs an earlier station left unfinished, and instruments that did not say what they
    // are, are told once the window is up.
    QTimer::singleShot(0, &window, [&app, &window, unidentified = found.unidentified] {
        ShowUnfinishedRuns(app.Places.journalDir, OpenFolder);
        OfferUnidentified(window.WorkPage(), unidentified);
    });
    window.exec();
    SetDialogOwner(nullptr);
}

}  // namespace quorvel
