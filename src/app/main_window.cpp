#include "app/main_window.h"

#include <QTimer>

#include "app/open_folder.h"
#include "app/unfinished_runs_notice.h"

#include "app/quit_signals.h"
#include "app/quorvel_app.h"
#include "app/quorvel_dlg.h"
#include "app/startup_connection.h"
#include "app/startup_notice.h"
#include "widgets/dialog_owner.h"
#include "widgets/lang_text.h"

namespace quorvel {

namespace {
constexpr int kSearchingText = 257;
}

void RunMainWindow(CQuorvelApp& app) {
    CDiscovery found;
    {
        CStartupNotice notice(LangText(kSearchingText));
        notice.ShowNow();
        ReconnectOverhead(app.g_ExpList, app.Places.configDir);
        found = DiscoverInstrument(app.g_ExpList);
    }
    if (!ReportDiscovery(found)) return;
    CQuorvelDlg window(app);
    SetDialogOwner(&window);
    const CQuitSignals quitSignals([&window] { window.CloseStation(false); });
    // Runs an earlier station left unfinished are told once the window is up.
    QTimer::singleShot(0, &window,
                       [&app] { ShowUnfinishedRuns(app.Places.journalDir, OpenFolder); });
    window.exec();
    SetDialogOwner(nullptr);
}

}  // namespace quorvel
