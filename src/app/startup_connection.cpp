#include "app/startup_connection.h"

#include <cerrno>

#include "engine/exp_list.h"
#include "engine/mag_exp.h"
#include "platform/running_process.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel {

namespace {
constexpr int kNoLogText = 57;
}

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

CDiscovery DiscoverInstrument(CExpList& experiments) {
    CMagExp* mag = experiments.Magnetic();
    if (mag == nullptr) return {};
    switch (mag->Connect("Proc", "")) {
        case 0:
            return {mag->IdentifyModel() == 0 ? 0 : 173, QString()};
        case -1:
            return {55, QString()};
        case -2:
            return {56, SkippedPortHints(mag->skippedPorts, IsProcessRunning("ModemManager"))};
        case -3:
            return {kNoLogText, QString::fromStdString(mag->logDir)};
        default:
            return {};
    }
}

bool ReportDiscovery(const CDiscovery& found) {
    if (found.textId == kNoLogText) {
        CMyTipDlg::ShowNotice(LangText(kNoLogText) + '\n' + found.detail);
        return false;
    }
    if (found.textId != 0) {
        CMyTipDlg::ShowNotice(LangText(found.textId) + found.detail + LangText(59));
    }
    return true;
}

bool ConnectAtStartup(CExpList& experiments) {
    return ReportDiscovery(DiscoverInstrument(experiments));
}

}  // namespace quorvel
