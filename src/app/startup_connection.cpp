#include "app/startup_connection.h"

#include <cerrno>

#include "engine/exp_list.h"
#include "engine/mag_exp.h"
#include "platform/running_process.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel {

QString SkippedPortHints(const std::vector<CFrameComProc::CSkippedPort>& skipped,
                         bool modemManagerRunning) {
    bool refused = false;
    bool busy = false;
    for (const auto& port : skipped) {
        refused |= port.error == EACCES || port.error == EPERM;
        busy |= port.error == EBUSY;
    }
    QString hints;
    if (refused) hints += LangText(58) + LangText(240);
    if (busy && modemManagerRunning) hints += LangText(58) + LangText(241);
    return hints;
}

bool ConnectAtStartup(CExpList& experiments) {
    CMagExp* mag = experiments.Magnetic();
    if (mag == nullptr) return true;
    int textId = 0;
    QString hints;
    switch (mag->Connect("Proc", "")) {
        case 0:
            textId = mag->IdentifyModel() == 0 ? 0 : 173;
            break;
        case -1:
            textId = 55;
            break;
        case -2:
            textId = 56;
            hints = SkippedPortHints(mag->skippedPorts, IsProcessRunning("ModemManager"));
            break;
        case -3:
            CMyTipDlg::ShowNotice(LangText(57) + '\n' + QString::fromStdString(mag->logDir));
            return false;
        default:
            break;
    }
    if (textId != 0) CMyTipDlg::ShowNotice(LangText(textId) + hints + LangText(59));
    return true;
}

}  // namespace quorvel
