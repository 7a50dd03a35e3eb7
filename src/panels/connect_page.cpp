/*
 * Lets the operator pick a port, an instrument family and a model, then passes that choice to the
 * connect callback given at construction. The base dialog's steps create, style, lay out and label
 * the children. Styling fills the family list, selects its first item and then fills the model
 * list for that family. A text-set message from the family selector clears the model choice and
 * refills the models. RefreshTexts rebuilds the item texts after a language switch and keeps each
 * selection that still exists.
 */
#include "panels/connect_page.h"

#include <QPainter>

#include "panels/model_texts.h"
#include "panels/panel_caption.h"
#include "panels/panel_layout.h"
#include "widgets/control_messages.h"
#include "widgets/lang_text.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kHeadingText = 500;
constexpr int kPortCaption = 13;
constexpr int kFamilyCaption = 501;
constexpr int kModelCaption = 12;
// Item 0 of the family selector is the magnetic family and item 1 the other, which matches
// MagneticChosen treating every index except 1 as magnetic.
constexpr int kFamilyTexts[2] = {270, 271};
constexpr int kConnectText = 272;
// Model indices FillModels selects when the previous choice is out of range for the newly listed
// family.
constexpr int kDefaultMagModel = 9;
constexpr int kDefaultOhsModel = 4;

// Design coordinates. Captions span x 40 to 210 and are right-aligned, so they end just before the
// selectors placed at x 220.
constexpr int kCaptionX = 40;
constexpr int kFieldX = 220;
constexpr int kRows[3] = {90, 150, 210};

// These rows share kRows with the selectors placed in LayoutChildren, so each caption lines up
// with its selector.
constexpr CPanelCaption kCaptions[] = {
    {kHeadingText, {kCaptionX, 24, 700, kRowHeight}, kTextLeft},
    {kPortCaption, {kCaptionX, kRows[0], 170, kRowHeight}, kTextRight},
    {kFamilyCaption, {kCaptionX, kRows[1], 170, kRowHeight}, kTextRight},
    {kModelCaption, {kCaptionX, kRows[2], 170, kRowHeight}, kTextRight},
};

// Language texts for the ids, in the same order, so item i of a selector is the text of ids[i].
QStringList Texts(const std::vector<int>& ids) {
    QStringList texts;
    for (const int id : ids)
        texts << LangText(id);
    return texts;
}

}  // namespace

// The port selector calls freePorts whenever it refills its list.
CConnectPage::CConnectPage(std::function<std::vector<std::string>()> freePorts, CConnect connect,
                           QWidget* parent)
    : CMyBaseDlg(Kind::ChildPage, parent), connect_(std::move(connect)) {
    port_.listPorts = std::move(freePorts);
}

void CConnectPage::PrepareData() {
    frameFlag = 0;
    frameWidth = 0;
}

void CConnectPage::CreateChildren() {
    port_.Create(this, kPortSelector);
    family_.Create(this, kFamilySelector);
    model_.Create(this, kModelSelector);
    connectButton_.Create(this, kConnectButton);
    QWidget::setTabOrder(&port_, &family_);
    QWidget::setTabOrder(&family_, &model_);
    QWidget::setTabOrder(&model_, &connectButton_);
}

void CConnectPage::SetDlgFont() {
    ApplyFonts();
}

// Base fonts first, then each child. The qualified base call keeps SetDlgFont, which calls this,
// from recursing.
void CConnectPage::ApplyFonts() {
    CMyBaseDlg::SetDlgFont();
    for (CMyCb* selector : std::initializer_list<CMyCb*>{&port_, &family_, &model_})
        SetControlFont(*selector);
    SetControlFont(connectButton_);
}

// Only the family selector gets kFamilyTag, so OnWindowMessage can tell its text-set messages
// apart. Selecting item 0 before FillModels makes the first model list the magnetic one.
void CConnectPage::StyleChildren() {
    StyleSelector(port_, 0);
    StyleSelector(family_, kFamilyTag);
    StyleSelector(model_, 0);
    StyleButton(connectButton_);
    FillFamilies();
    family_.SelectItem(0);
    FillModels();
    port_.Refill();
}

void CConnectPage::FillFamilies() {
    // The index is read before SetItems and restored after it, so a language switch keeps the
    // chosen family.
    const int chosen = family_.SelectedIndex();
    family_.SetItems({LangText(kFamilyTexts[0]), LangText(kFamilyTexts[1])});
    family_.SelectItem(chosen);
}

void CConnectPage::FillModels() {
    // Example: after a family change OnWindowMessage has set the selection to -1, so for the
    // magnetic family model 9 is selected. For the other family model 4 is. A valid earlier index
    // stays. With no family selected, MagneticChosen is true.
    const int chosen = model_.SelectedIndex();
    const QStringList items = Texts(MagneticChosen() ? MagModelTexts() : OhsModelTexts());
    model_.SetItems(items);
    const int fallback = MagneticChosen() ? kDefaultMagModel : kDefaultOhsModel;
    model_.SelectItem(chosen >= 0 && chosen < items.size() ? chosen : fallback);
}

void CConnectPage::LayoutChildren() {
    CMyBaseDlg::LayoutChildren();
    PlaceChild(&port_, kFieldX, kRows[0], 400, kRowHeight);
    PlaceChild(&family_, kFieldX, kRows[1], 400, kRowHeight);
    PlaceChild(&model_, kFieldX, kRows[2], 400, kRowHeight);
    PlaceChild(&connectButton_, kFieldX, 280, 190, kRowHeight);
    ComputeRegion();
}

// The selectors' accessible names reuse the texts of their painted captions.
void CConnectPage::SetTexts() {
    connectButton_.SetText(LangText(kConnectText));
    port_.setAccessibleName(LangText(kPortCaption));
    family_.setAccessibleName(LangText(kFamilyCaption));
    model_.setAccessibleName(LangText(kModelCaption));
}

void CConnectPage::ShowChildren() {
    for (QWidget* child :
         std::initializer_list<QWidget*>{&port_, &family_, &model_, &connectButton_})
        child->show();
}

void CConnectPage::DrawBackground(QPainter& painter) {
    // A group box as the panels have, at the place of their manual functions.
    DrawGroupBox(painter, QRect(16, 8, 808, 340));
    DrawPanelCaptions(painter, kCaptions);
}

intptr_t CConnectPage::OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    if (msg != kMsgTextSet) return CMyBaseDlg::OnWindowMessage(msg, wParam, lParam);
    // Text-set messages from the port or model selectors are not handled here and return 2.
    if (static_cast<int>(wParam) != kFamilyTag) return 2;
    // Clearing the selection first makes FillModels fall back to the new family's default model
    // instead of keeping an index from the other list.
    model_.SelectItem(-1);
    FillModels();
    return 0;
}

void CConnectPage::OnCommand(int id) {
    // Without a callback, Connect does nothing. The model is an index into the list of the family
    // chosen.
    if (id != kConnectButton || !connect_) return;
    connect_(port_.ChosenPort(), MagneticChosen(), model_.SelectedIndex());
}

void CConnectPage::RefreshPorts(const std::string& prefer) {
    port_.Refill(prefer);
}

void CConnectPage::RefreshTexts() {
    // Fonts first, because item and caption texts are then set with the fonts in place.
    ApplyFonts();
    FillFamilies();
    FillModels();
    SetTexts();
    InvalidateBackground();
    update();
}

void CConnectPage::RefreshFonts() {
    ApplyFonts();
    // Changed font sizes need the children placed again.
    LayoutChildren();
}

}  // namespace quorvel
