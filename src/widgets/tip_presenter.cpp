#include "widgets/tip_presenter.h"

#include "widgets/dialog_owner.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel {

namespace {

class CDialogTipPresenter : public CTipPresenter {
public:
    int Present(int form, const QString& text) override {
        return CMyTipDlg::Run(form, text, DialogOwner());
    }
};

CDialogTipPresenter g_dialogPresenter;
CTipPresenter* g_presenter = nullptr;

}  // namespace

CTipPresenter& TipPresenter() {
    return g_presenter != nullptr ? *g_presenter : g_dialogPresenter;
}

CTipPresenter* SetTipPresenter(CTipPresenter* presenter) {
    CTipPresenter* previous = g_presenter;
    g_presenter = presenter;
    return previous;
}

}  // namespace quorvel
