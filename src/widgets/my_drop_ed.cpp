#include "widgets/my_drop_ed.h"

#include "widgets/control_messages.h"

namespace quorvel {

namespace {

template <class Popup>
std::unique_ptr<CMySelWnd> MakePopup(CMyEd* owner) {
    return std::make_unique<Popup>(owner);
}

}  // namespace

CMyDropEd::CMyDropEd(QWidget* parent, int id, PopupMaker makePopup)
    : CMyEd(parent, id), popup_(makePopup(this)) {}

CMyCb::CMyCb(QWidget* parent, int id) : CMyDropEd(parent, id, &MakePopup<CMySelWnd>) {}

CMyInputCb::CMyInputCb(QWidget* parent, int id) : CMyDropEd(parent, id, &MakePopup<CMyCbSelWnd>) {}

void CMyDropEd::AddItem(const QString& item) {
    items_ << item;
    refill_ = true;
}

void CMyDropEd::SetItems(const QStringList& items) {
    items_ = items;
    refill_ = true;
}

void CMyDropEd::RefillPopup() {
    if (!refill_) return;
    popup_->SetItems(items_);
    refill_ = false;
}

void CMyDropEd::SelectItem(int index, bool silent) {
    RefillPopup();
    popup_->SetSelectedRow(index);
    const int row = popup_->SelectedRow();
    SetText(row >= 0 ? items_[row] : QString(), true, silent);
}

int CMyDropEd::SelectedIndex() const {
    return popup_->SelectedRow();
}

void CMyDropEd::ToggleDropDown() {
    if (popup_->isVisible()) {
        popup_->hide();
        return;
    }
    RefillPopup();
    popup_->OpenBelow(this);
}

intptr_t CMyDropEd::OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    if (msg == kMsgRowChosen) {
        const QStringList& rows = popup_->Items();
        if (wParam < static_cast<uintptr_t>(rows.size()))
            SetText(rows[static_cast<qsizetype>(wParam)]);
        popup_->hide();
        return 0;
    }
    if (msg == kMsgPopupFocusLost) {
        popup_->hide();
        if (wParam == 0) EndEditing();
        return 0;
    }
    return CMyEd::OnWindowMessage(msg, wParam, lParam);
}

}  // namespace quorvel
