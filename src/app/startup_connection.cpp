#include "app/startup_connection.h"

#include "engine/exp_list.h"
#include "engine/mag_exp.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel {

bool ConnectAtStartup(CExpList& experiments) {
    CMagExp* mag = experiments.Magnetic();
    if (mag == nullptr) return true;
    int textId = 0;
    switch (mag->Connect("Proc", "")) {
        case 0:
            textId = mag->IdentifyModel() == 0 ? 0 : 173;
            break;
        case -1:
            textId = 55;
            break;
        case -2:
            textId = 56;
            break;
        case -3:
            CMyTipDlg::ShowNotice(LangText(57) + '\n' + QString::fromStdString(mag->logDir));
            return false;
        default:
            break;
    }
    if (textId != 0) CMyTipDlg::ShowNotice(LangText(textId) + LangText(59));
    return true;
}

}  // namespace quorvel
