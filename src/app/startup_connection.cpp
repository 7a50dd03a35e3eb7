#include "app/startup_connection.h"

#include "engine/experiment/exp_list.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/experiment/ohs_link.h"
#include "language/text_ids.h"
#include "platform/overhead_choice.h"
#include "platform/running_process.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel {

namespace {

constexpr int kNoLogText = 57;

// The ports a scan could not open, without the one the overhead stirrer holds: that one
// explains nothing about a magnetic stirrer that did not answer.
std::vector<CFrameComProc::CSkippedPort> SkippedByScan(const CMagExp& mag, const COhSExp* ohs) {
    std::vector<CFrameComProc::CSkippedPort> skipped = mag.skippedPorts;
    if (ohs != nullptr && ohs->IsPortOpen()) {
        std::erase_if(skipped, [ohs](const auto& port) { return port.name == ohs->portName; });
    }
    return skipped;
}

}  // namespace

int ReconnectOverhead(CExpList& experiments, const std::string& configDir) {
    COhSExp* ohs = experiments.Overhead();
    if (ohs == nullptr) return 1;
    return ReconnectOhs(*ohs, ReadOverheadChoice(configDir));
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
            return {56, SkippedPortHints(SkippedByScan(*mag, experiments.Overhead()),
                                         IsProcessRunning("ModemManager"))};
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
        CMyTipDlg::ShowNotice(LangText(found.textId) + found.detail + LangText(kTextCheckEnd));
    }
    return true;
}

bool ConnectAtStartup(CExpList& experiments) {
    return ReportDiscovery(DiscoverInstrument(experiments));
}

}  // namespace quorvel
