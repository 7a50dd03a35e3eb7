/*
 * Builds the settings page: a language selector, a remote-control row with an off/on selector and
 * a port field, and a chooser over per-instrument alarm boxes, one of them visible at a time. Each
 * phase of the base dialog (create, font, style, layout, show, draw) extends to the alarm boxes.
 * Boxes added after initialisation go through those phases at once. chooserItems_ maps chooser
 * positions to box indexes. Selector changes and Enter in the port field arrive as window
 * messages, and remote changes go to the CRemoteChosen callback, whose returned lines are painted
 * as the status.
 */
#include "panels/set_dlg.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "language/language_info.h"
#include "panels/panel_layout.h"
#include "widgets/control_messages.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kCaptionText = 138;
constexpr int kItemTexts[2] = {139, 140};
constexpr int kRemoteText = 403;
constexpr int kRemoteItemTexts[2] = {404, 405};
constexpr int kPortText = 406;
constexpr int kRemoteHintText = 407;
constexpr int kPortRangeText = 410;
constexpr int kAlarmCaptionText = 630;
constexpr int kMargin = 24;   // design pixels left of the caption
constexpr int kGap = 12;      // between the caption and the selector
constexpr int kRowTop = 10;   // design pixels above the first row
constexpr int kRowStep = 60;  // from one row to the next
constexpr int kLineHeight = 40;
// The alarm boxes: their window ids, and the row of their chooser; the box shown sits
// below it, the others at the same place, hidden.
constexpr int kFirstAlarmId = 2610;
// Each box gets its own block of ids: box 2 is created with 2610 + 2 × 40 = 2690.
constexpr int kAlarmIdStep = 40;
constexpr int kAlarmTop = 250;
constexpr int kSavedText = 625;
constexpr int kNotWrittenText = 629;

int CaptionWidth(const QFont& font, int text) {
    return QFontMetrics(font).horizontalAdvance(LangText(text)) + 2;
}

}  // namespace

CSetDlg::CSetDlg(CLanguageInfo& language, std::function<void()> languageChosen, QWidget* parent)
    : CMyBaseDlg(Kind::ChildPage, parent),
      language_(language),
      languageChosen_(std::move(languageChosen)) {}

int CSetDlg::SetEditMode(int code, bool /*redraw*/) {
    if (code == code_) return 1;
    code_ = code;
    return code == 0 ? 2 : 0;
}

void CSetDlg::PrepareData() {
    frameFlag = 0;
    frameWidth = 0;
}

void CSetDlg::AddAlarmSettings(CInstrumentController& controller, const std::string& settingsPath,
                               const std::string& section, int titleText) {
    alarms_.push_back(
        std::make_unique<CAlarmSettingsBox>(controller, settingsPath, section, titleText));
    // Before initialisation CreateChildren creates every box later, so storing the box is enough.
    // Afterwards the new box is created, given fonts and styled at once.
    if (!IsInitialized()) return;
    CreateAlarms(alarms_.size() - 1);
    alarms_.back()->ApplyFonts();
    alarms_.back()->Style();
    alarms_.back()->Refresh();
    FillAlarmItems();
    LayoutChildren();
    // Showing the current index again sets the widgets of every box, the new one included, visible
    // only for the shown box.
    ShowAlarms(shownAlarms_);
}

void CSetDlg::CreateAlarms(size_t index) {
    alarms_[index]->Create(this, kFirstAlarmId + kAlarmIdStep * static_cast<int>(index));
}

void CSetDlg::SetInstruments(CInstrumentTitle titles, CInstrumentOrder order) {
    titles_ = std::move(titles);
    order_ = std::move(order);
    if (IsInitialized()) FillAlarmItems();
}

bool CSetDlg::Listed(size_t index) const {
    return std::find(chooserItems_.begin(), chooserItems_.end(), index) != chooserItems_.end();
}

void CSetDlg::ShowAlarms(size_t index) {
    // An index outside the chooser is ignored, so shownAlarms_ only takes listed indexes or keeps
    // its initial 0.
    if (!Listed(index)) return;
    shownAlarms_ = index;
    for (size_t i = 0; i < alarms_.size(); ++i) {
        for (QWidget* child : alarms_[i]->Widgets())
            child->setVisible(i == index);
    }
    SelectShownAlarms();
    InvalidateBackground();
}

void CSetDlg::SelectShownAlarms() {
    const auto item = std::find(chooserItems_.begin(), chooserItems_.end(), shownAlarms_);
    // A shown index that is absent from the chooser selects position -1, which is no item.
    const int position =
        item == chooserItems_.end() ? -1 : static_cast<int>(item - chooserItems_.begin());
    alarmSelector_.SelectItem(position);
}

// The instruments' names may have changed since (a rename, a language switch), and one may
// have been forgotten: then the first listed shows instead.
void CSetDlg::FillAlarmItems() {
    chooserItems_.clear();
    if (order_) {
        for (const size_t i : order_()) {
            // Indexes from the order beyond the boxes present are dropped. Without an order every
            // box is listed in index order.
            if (i < alarms_.size()) chooserItems_.push_back(i);
        }
    } else {
        for (size_t i = 0; i < alarms_.size(); ++i)
            chooserItems_.push_back(i);
    }
    QStringList items;
    // Without titles an item is named by its 1-based index, so box 0 shows as 1.
    for (const size_t i : chooserItems_)
        items << (titles_ ? titles_(i) : QString::number(i + 1));
    alarmSelector_.SetItems(items);
    alarmSelector_.setAccessibleName(LangText(kAlarmCaptionText));
    if (!Listed(shownAlarms_) && !chooserItems_.empty()) {
        // ShowAlarms also selects the item, hence the return. With an empty chooser the selection
        // below becomes -1.
        ShowAlarms(chooserItems_.front());
        return;
    }
    SelectShownAlarms();
}

void CSetDlg::RefreshAlarms() {
    FillAlarmItems();
    for (const auto& box : alarms_)
        box->Refresh();
    // Layout runs only once the page exists, since names of a new length change the chooser's
    // width.
    if (IsInitialized()) LayoutChildren();
}

void CSetDlg::SetRemoteStatus(const QStringList& status) {
    status_ = status;
    InvalidateBackground();
}

void CSetDlg::CreateChildren() {
    selector_.Create(this, kLanguageSelector);
    remote_.Create(this, kRemoteSelector);
    port_.Create(this, kRemotePortField);
    alarmSelector_.Create(this, kAlarmSelector);
    for (size_t i = 0; i < alarms_.size(); ++i)
        CreateAlarms(i);
}

void CSetDlg::SetRemote(const CRemoteSettings& current, const QStringList& status,
                        CRemoteChosen chosen) {
    remoteSettings_ = current;
    status_ = status;
    remoteChosen_ = std::move(chosen);
    // Item 0 is off and item 1 is on, the same mapping OnWindowMessage reads back.
    remote_.SelectItem(current.on ? 1 : 0);
    port_.SetText(QString::number(current.port));
    InvalidateBackground();
}

void CSetDlg::OnCommand(int id) {
    // Every box whose save id matches is handled; the loop does not stop at the first match.
    for (const auto& box : alarms_) {
        if (id != box->SaveId()) continue;
        QString complaint;
        // Save returns 1 with a complaint to show as an error. A return of 0 means the settings
        // were saved, and any other code that they were not written.
        const int rc = box->Save(&complaint);
        if (rc == 1) {
            CMyTipDlg::ShowError(complaint);
        } else {
            CMyTipDlg::ShowNotice(LangText(rc == 0 ? kSavedText : kNotWrittenText));
        }
    }
}

void CSetDlg::SetDlgFont() {
    ApplyFonts();
}

void CSetDlg::ApplyFonts() {
    CMyBaseDlg::SetDlgFont();
    for (CMyCb* cb : {&selector_, &remote_, &alarmSelector_}) {
        SetControlFont(*cb);
        // Popup rows follow the scale, so the fonts and the row height are applied again together.
        cb->Popup().SetRowHeight(ScaleY(kLineHeight));
    }
    SetControlFont(port_);
    for (const auto& box : alarms_)
        box->ApplyFonts();
}

void CSetDlg::StyleChildren() {
    StyleSelector(selector_, kLanguageTag);
    StyleSelector(remote_, kRemoteTag);
    StyleSelector(alarmSelector_, kAlarmTag);
    StyleField(port_);
    CEdSwitches switches = port_.Switches();
    // With endOnEnter set, Enter ends the port field's edit. OnWindowMessage answers
    // kMsgEnterPressed by reading the port.
    switches.endOnEnter = true;
    port_.SetSwitches(switches);
    FillItems();
    // Language 0 selects the first item, and any other language the second.
    selector_.SelectItem(language_.language == 0 ? 0 : 1);
    remote_.SelectItem(remoteSettings_.on ? 1 : 0);
    port_.SetText(QString::number(remoteSettings_.port));
    for (const auto& box : alarms_) {
        box->Style();
        box->Refresh();
    }
    FillAlarmItems();
}

void CSetDlg::FillItems() {
    // Items and accessible names come from the current language, so RefreshTexts calls this again
    // after a switch.
    selector_.SetItems({LangText(kItemTexts[0]), LangText(kItemTexts[1])});
    selector_.setAccessibleName(LangText(kCaptionText));
    remote_.SetItems({LangText(kRemoteItemTexts[0]), LangText(kRemoteItemTexts[1])});
    remote_.setAccessibleName(LangText(kRemoteText));
    port_.setAccessibleName(LangText(kRemoteText) + QStringLiteral(" ") + LangText(kPortText));
}

// The caption is as wide as its text in the language shown and the selector follows it,
// so that no language and no scale cuts either.
void CSetDlg::LayoutChildren() {
    CMyBaseDlg::LayoutChildren();
    const QFontMetrics metrics(Font());
    const int captionWidth = metrics.horizontalAdvance(LangText(kCaptionText)) + 2;
    caption_ = QRect(ScaleX(kMargin), ScaleY(10), captionWidth, ScaleY(40));
    int itemsWidth = 0;
    for (const QString& item : selector_.Items())
        itemsWidth = std::max(itemsWidth, QFontMetrics(selector_.Font()).horizontalAdvance(item));
    const CEdLook& look = selector_.Look();
    // For example, where ScaleY(40) is 40, the arrow takes 30. Adding the insets, the longest item
    // and 4 more pixels gives the width, which is raised to at least ScaleX(200).
    const int selectorHeight = ScaleY(40);
    // Room for the longest item beside the arrow, which is three quarters of the height.
    const int selectorWidth = std::max(
        ScaleX(200), look.insetLeft + itemsWidth + look.insetRight + selectorHeight * 3 / 4 + 4);
    const QRect place(caption_.right() + 1 + ScaleX(kGap), ScaleY(10), selectorWidth,
                      selectorHeight);
    selector_.setGeometry(place);
    AddExcluded(place);
    // The remote row starts one row step below the language row, at design top 10 + 60 = 70.
    LayoutRemote(kRowTop + kRowStep);
    LayoutAlarms();
    // ComputeRegion runs last, after every AddExcluded of the language row, the remote row and the
    // alarm section.
    ComputeRegion();
}

// The chooser as wide as the longest name; every box at the same place below it.
void CSetDlg::LayoutAlarms() {
    const int height = ScaleY(kLineHeight);
    alarmCaption_ =
        QRect(ScaleX(kMargin), ScaleY(kAlarmTop), CaptionWidth(Font(), kAlarmCaptionText), height);
    int itemsWidth = 0;
    for (const QString& item : alarmSelector_.Items()) {
        itemsWidth =
            std::max(itemsWidth, QFontMetrics(alarmSelector_.Font()).horizontalAdvance(item));
    }
    const CEdLook& look = alarmSelector_.Look();
    const int width =
        std::max(ScaleX(300), look.insetLeft + itemsWidth + look.insetRight + height * 3 / 4 + 4);
    // The chooser starts kGap right of its caption, so a longer caption in another language pushes
    // it right.
    const QRect chooser(alarmCaption_.right() + 1 + ScaleX(kGap), ScaleY(kAlarmTop), width, height);
    alarmSelector_.setGeometry(chooser);
    AddExcluded(chooser);
    for (const auto& box : alarms_) {
        // Every box is placed at the same design point one row step below the chooser, at top 250
        // + 60 = 310; only the shown box is visible.
        box->Place(kMargin, kAlarmTop + kRowStep);
        // Hidden boxes' widgets are excluded as well, because ShowAlarms can show any of them
        // without a new layout.
        for (QWidget* child : box->Widgets())
            AddExcluded(child->geometry());
    }
}

// Caption, off/on, "Port" and its field in one row; what is served below it.
void CSetDlg::LayoutRemote(int top) {
    const int height = ScaleY(kLineHeight);
    remoteCaption_ = QRect(ScaleX(kMargin), ScaleY(top), CaptionWidth(Font(), kRemoteText), height);
    int itemsWidth = 0;
    for (const QString& item : remote_.Items())
        itemsWidth = std::max(itemsWidth, QFontMetrics(remote_.Font()).horizontalAdvance(item));
    const CEdLook& look = remote_.Look();
    const int choiceWidth =
        std::max(ScaleX(120), look.insetLeft + itemsWidth + look.insetRight + height * 3 / 4 + 4);
    const QRect choice(remoteCaption_.right() + 1 + ScaleX(kGap), ScaleY(top), choiceWidth, height);
    remote_.setGeometry(choice);
    // The port caption sits twice the gap to the right of the choice, which sets the port pair
    // apart from it.
    portCaption_ = QRect(choice.right() + 1 + ScaleX(2 * kGap), ScaleY(top),
                         CaptionWidth(Font(), kPortText), height);
    const QRect field(portCaption_.right() + 1 + ScaleX(kGap), ScaleY(top), ScaleX(120), height);
    port_.setGeometry(field);
    AddExcluded(choice);
    AddExcluded(field);
    // The status area spans the page's width less both margins, is three lines tall and sits one
    // row step below.
    statusRect_ = QRect(ScaleX(kMargin), ScaleY(top + kRowStep), width() - ScaleX(2 * kMargin),
                        ScaleY(kLineHeight * 3));
}

void CSetDlg::ShowChildren() {
    selector_.show();
    remote_.show();
    port_.show();
    alarmSelector_.setVisible(!alarms_.empty());
    ShowAlarms(shownAlarms_);
}

void CSetDlg::DrawBackground(QPainter& painter) {
    const int oneLine = kTextLeft | kTextVCenter | kTextSingleLine;
    DrawFormattedText(painter, caption_, LangText(kCaptionText), oneLine);
    DrawFormattedText(painter, remoteCaption_, LangText(kRemoteText), oneLine);
    DrawFormattedText(painter, portCaption_, LangText(kPortText), oneLine);
    // With no status lines, the hint text is shown in their place.
    const QStringList lines = status_.isEmpty() ? QStringList{LangText(kRemoteHintText)} : status_;
    DrawFormattedText(painter, statusRect_, lines.join(QLatin1Char('\n')),
                      kTextLeft | kTextWordBreak);
    // The guard covers a page with no alarm boxes, where shownAlarms_ is still 0.
    if (shownAlarms_ < alarms_.size()) {
        DrawFormattedText(painter, alarmCaption_, LangText(kAlarmCaptionText), oneLine);
        alarms_[shownAlarms_]->Draw(painter);
    }
}

intptr_t CSetDlg::OnWindowMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    // Enter in the port field is handled before other messages; only kMsgTextSet goes on to have
    // its tag checked.
    if (msg == kMsgEnterPressed) {
        PortEntered();
        return 0;
    }
    if (msg != kMsgTextSet) return CMyBaseDlg::OnWindowMessage(msg, wParam, lParam);
    if (static_cast<int>(wParam) == kAlarmTag) {
        // A selection of -1 becomes a huge size_t and fails the bound check, so no box changes.
        const auto chosen = static_cast<size_t>(alarmSelector_.SelectedIndex());
        if (chosen < chooserItems_.size()) ShowAlarms(chooserItems_[chosen]);
        return 0;
    }
    if (static_cast<int>(wParam) == kRemoteTag) {
        CRemoteSettings settings = remoteSettings_;
        settings.on = remote_.SelectedIndex() == 1;
        if (settings.on != remoteSettings_.on) RemoteChosen(settings);
        return 0;
    }
    // Unknown tags and a language selector with no selection return 2; a handled choice returns 0.
    if (static_cast<int>(wParam) != kLanguageTag) return 2;
    const int chosen = selector_.SelectedIndex();
    if (chosen < 0) return 2;
    // The selector's position becomes the language: 0 for the first item, 1 for the second.
    language_.language = chosen;
    if (languageChosen_) languageChosen_();
    return 0;
}

// A port that is no port is said on the page and changes nothing.
void CSetDlg::PortEntered() {
    bool number = false;
    const int port = port_.ReadText().trimmed().toInt(&number);
    // For example, 0, 65536, an empty field or "80a" are rejected and only the status changes,
    // while 8080 passes.
    if (!number || port < 1 || port > 65535) {
        status_ = QStringList{LangText(kPortRangeText)};
        InvalidateBackground();
        return;
    }
    CRemoteSettings settings = remoteSettings_;
    settings.port = port;
    if (port != remoteSettings_.port) RemoteChosen(settings);
}

void CSetDlg::RemoteChosen(CRemoteSettings settings) {
    remoteSettings_ = settings;
    // The settings are stored even without a callback, and the status is replaced only by the
    // callback's lines.
    if (remoteChosen_) status_ = remoteChosen_(settings);
    InvalidateBackground();
}

void CSetDlg::RefreshTexts() {
    ApplyFonts();
    FillItems();
    selector_.SelectItem(language_.language == 0 ? 0 : 1);
    remote_.SelectItem(remoteSettings_.on ? 1 : 0);
    for (const auto& box : alarms_)
        box->Refresh();
    FillAlarmItems();
    if (IsInitialized()) LayoutChildren();  // the caption's width follows the language
    selector_.update();
    remote_.update();
    alarmSelector_.update();
    InvalidateBackground();
}

void CSetDlg::RefreshFonts() {
    ApplyFonts();
    LayoutChildren();
}

}  // namespace quorvel
