/*
 * Routes operator messages through a replaceable presenter: by default each call opens the message
 * dialog over DialogOwner(), and SetTipPresenter puts another one, such as a test's recorder, in
 * the slot that starts out holding the dialog presenter.
 */
#include "widgets/tip_presenter.h"

#include "widgets/presenter_slot.h"

#include "widgets/dialog_owner.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel {

namespace {

class CDialogTipPresenter : public CTipPresenter {
public:
    int Present(int form, const QString& text) override {
        return CMyTipDlg::Run(form, text, DialogOwner());
    }
    int PresentWithAction(const QString& text, const QString& action) override {
        return CMyTipDlg::Run(CMyTipDlg::kNotice, text, DialogOwner(), action);
    }
};

CDialogTipPresenter g_dialogPresenter;
CPresenterSlot<CTipPresenter> g_slot(g_dialogPresenter);

}  // namespace

CTipPresenter& TipPresenter() {
    return g_slot.Get();
}

CTipPresenter* SetTipPresenter(CTipPresenter* presenter) {
    return g_slot.Replace(presenter);
}

}  // namespace quorvel
