#include "app/startup_connection.h"

#include "engine/exp_list.h"
#include "engine/mag_exp.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel {

namespace {
constexpr int kNoLogText = 57;
}

int DiscoverInstrument(CExpList& experiments) {
    CMagExp* mag = experiments.Magnetic();
    if (mag == nullptr) return 0;
    switch (mag->Connect("Proc", "")) {
        case 0:
            return mag->IdentifyModel() == 0 ? 0 : 173;
        case -1:
            return 55;
        case -2:
            return 56;
        case -3:
            return kNoLogText;
        default:
            return 0;
    }
}

bool ReportDiscovery(int textId) {
    if (textId == kNoLogText) {
        CMyTipDlg::ShowNotice(LangText(kNoLogText));
        return false;
    }
    if (textId != 0) CMyTipDlg::ShowNotice(LangText(textId) + LangText(59));
    return true;
}

bool ConnectAtStartup(CExpList& experiments) {
    return ReportDiscovery(DiscoverInstrument(experiments));
}

}  // namespace quorvel
