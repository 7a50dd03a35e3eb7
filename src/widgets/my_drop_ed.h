#pragma once

#include <QStringList>
#include <memory>

#include "widgets/my_ed.h"
#include "widgets/my_sel_wnd.h"

namespace quorvel {

// A field with a drop-down list of texts and the arrow that says so. Choosing a row puts
// its text into the field (7054 when notifySet is on); a click elsewhere while the list is
// open ends editing as losing the focus does. From the keyboard: Alt+Down, F4 (and Space
// on a field whose text only changes by choosing) open the list; on such a field the
// arrows, Page Up/Down, Home, End and a first letter choose while the list is closed.
class CMyDropEd : public CMyEd {
public:
    void AddItem(const QString& item);
    void SetItems(const QStringList& items);
    const QStringList& Items() const { return items_; }
    // Shows an item's text and marks it chosen; -1 empties the field. Posts 7054 only
    // when silent is off.
    void SelectItem(int index, bool silent = true);
    // The row last chosen, -1 for none.
    int SelectedIndex() const;

    // A field whose text only changes by choosing: a click opens or closes the list.
    void SetDropDownOnly(bool on) {
        dropDownOnly_ = on;
        UpdatePointer();
    }
    void ToggleDropDown() override;
    bool DropDownShown() const { return popup_->isVisible(); }
    CMySelWnd& Popup() { return *popup_; }

protected:
    using PopupMaker = std::unique_ptr<CMySelWnd> (*)(CMyEd* owner);
    // The pop-up is made once the field itself exists.
    CMyDropEd(QWidget* parent, int id, PopupMaker makePopup);
    bool HasDropDown() const override { return true; }
    bool DropDownOnly() const override { return dropDownOnly_; }
    int RightReserve() const override;
    void DrawDecoration(QPainter& painter, int state) override;
    intptr_t OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Hands the item list to the pop-up when it changed.
    void RefillPopup();
    bool OpensList(const QKeyEvent& key) const;

    QStringList items_;
    bool refill_ = false;
    bool dropDownOnly_ = false;
    std::unique_ptr<CMySelWnd> popup_;
};

// A selector: Enter and Escape are swallowed without a message.
class CMyCb : public CMyDropEd {
public:
    explicit CMyCb(QWidget* parent = nullptr, int id = 0);

protected:
    void OnEnterKey() override {}
};

// The list editor of the step list: Enter posts 7049 like a plain field.
class CMyInputCb : public CMyDropEd {
public:
    explicit CMyInputCb(QWidget* parent = nullptr, int id = 0);
};

}  // namespace quorvel
