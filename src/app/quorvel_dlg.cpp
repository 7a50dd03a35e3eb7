/*
 * The station's main window. Its caption band holds three page buttons (work, settings, About),
 * the instrument tabs, the title and the minimise, size and close buttons. The three pages share
 * one rectangle under the band, and one is shown at a time. The constructor ties the station's
 * instruments to their alarm thresholds, desktop notifiers, the work page, the settings page, the
 * remote service and the About page. Work-page callbacks for a connected or forgotten instrument
 * keep these in step. Every way of closing goes through CloseStation, which stops the remote
 * service and the instruments once and rejects any open dialog. Positions are design units on a
 * 1920 by 1030 layout, scaled by the ScaleX/ScaleY globals, which ToggleSize recomputes when it
 * switches between the full work area and a reduced, movable size.
 */
#include "app/quorvel_dlg.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWindow>

#include "app/about_dlg.h"
#include "app/about_info.h"
#include "app/alarm_notifier.h"
#include "app/quorvel_app.h"
#include "app/running_functions.h"
#include "app/screen_scale.h"
#include "app/station_remote.h"
#include "engine/control/alarm_settings.h"
#include "engine/experiment/exp_list.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "language/language_info.h"
#include "panels/busy_cursor.h"
#include "panels/exp_ms_dlg.h"
#include "panels/exp_ohs_dlg.h"
#include "panels/set_dlg.h"
#include "panels/station_instruments.h"
#include "panels/work_dlg.h"
#include "platform/program_version.h"
#include "platform/remembered_settings.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kCloseQuestionText = 5;
constexpr int kRunningCloseQuestionText = 256;
constexpr int kTitleText = 63;
constexpr int kPageButtonTexts[3] = {60, 61, 62};
// Tabs occupy design x from 540 to 1720, which they share with the title on their right.
constexpr int kTabsLeft = 540;
constexpr int kTabsRight = 1720;
constexpr int kTabTop = 22;
constexpr int kTabHeight = 50;
constexpr int kTabWidth = 206;
constexpr int kPlusTabWidth = 60;
constexpr int kTabGap = 8;
constexpr int kTitleLeft = 980;
constexpr int kTitleRight = 1720;
// What the title keeps beside many tabs (cut short, whole in its tip and the window's name).
constexpr int kMinTitleWidth = 220;
constexpr int kCaptionFontHeight = 22;
constexpr int kButtonFontHeight = 20;
// Passed through FromBgr, not used as a QRgb directly.
constexpr QRgb kBorderColour = 7168862;  // 0x00BBGGRR
constexpr QRgb kCurrentPageFill = 0xFF42A6BE;

// A colour stored as 0x00BBGGRR.
QColor FromBgr(uint32_t bgr) {
    // Swaps the byte order: 0x00112233 gives red 0x33, green 0x22, blue 0x11.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

constexpr int kServedText = 408;
constexpr int kNotServedText = 409;
constexpr int kPortText = 406;

QString Title() {
    // The same text serves the window's name, the painted title and its tooltip.
    return LangText(kTitleText) + QStringLiteral("V") + QLatin1String(kProgramVersion);
}

}  // namespace

CQuorvelDlg::CQuorvelDlg(CQuorvelApp& app, QWidget* parent)
    : CMyBaseDlg(Kind::Popup, parent), app_(app) {
    // Frameless, but minimisable: window managers honour the minimise hint.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowSystemMenuHint);
    // Built in dependency order: instruments first; thresholds read before the notifiers start
    // following the controllers; work page before the remote service, whose ShowRemote calls need
    // the work page's panels.
    setWindowTitle(Title());
    frameColor = FromBgr(kBorderColour);
    backgroundColor = FromBgr(app.rgbColours[1]);
    instruments_ = std::make_unique<CStationInstruments>(app.g_ExpList);
    const std::string settingsPath = SettingsPath();
    for (int i = 0; i < instruments_->Count(); ++i)
        ReadAlarmsOf(i);
    for (const auto& controller : instruments_->Controllers())
        notifiers_.push_back(std::make_unique<CAlarmNotifier>(*controller));
    // The work page takes app.Remembered by reference, so what it changes is what WriteSettings
    // later saves.
    work_ = std::make_unique<CWorkDlg>(*instruments_, app.Remembered, app.Places.configDir, this);
    settings_ = std::make_unique<CSetDlg>(
        *app.LangInfo, [this] { LanguageChosen(); }, this);
    // The remote service is created before SetRemote, because ServeRemote (called for the initial
    // status) uses both remote_ and the work page.
    remote_ = std::make_unique<CStationRemote>(*instruments_, app.Places.configDir);
    remote_->SetLockListener([this](size_t index) { ShowRemote(index); });
    const CRemoteSettings remote = ReadRemoteSettings(app.Places.configDir);
    // The settings page gets the stored remote settings, the status lines that serving them gives
    // now, and a callback that saves the operator's choice and then serves it, returning the new
    // status lines.
    settings_->SetRemote(remote, ServeRemote(remote), [this](const CRemoteSettings& chosen) {
        WriteRemoteSettings(app_.Places.configDir, chosen);
        return ServeRemote(chosen);
    });
    // One alarm-settings section per controller that exists now; instruments added later get
    // theirs in InstrumentConnected.
    for (size_t i = 0; i < instruments_->Controllers().size(); ++i)
        AddAlarmSettings(settingsPath, i);
    settings_->SetInstruments(
        [this](size_t i) { return work_->InstrumentTitle(static_cast<int>(i)); },
        [this] {
            // The settings page lists instruments in the shown order, leaving out forgotten ones.
            std::vector<size_t> order;
            for (const int i : instruments_->ShownOrder()) {
                if (!work_->Forgotten(i)) order.push_back(static_cast<size_t>(i));
            }
            return order;
        });
    work_->SetInstrumentConnected([this](int index) { InstrumentConnected(index); });
    work_->SetInstrumentForgotten([this](int index) { InstrumentForgotten(index); });
    // The About page gathers fresh facts each time it asks, listing only instruments the work page
    // has not forgotten.
    about_ = std::make_unique<CAboutDlg>(
        [this] { return GatherAboutInfo(app_, [this](int i) { return !work_->Forgotten(i); }); },
        this);
    // All pages start hidden; ShowChildren shows the work page.
    for (QWidget* page :
         std::initializer_list<QWidget*>{work_.get(), settings_.get(), about_.get()})
        page->hide();
    // Escape takes the same path as the close button, question included.
    QObject::connect(&escape_, &QShortcut::activated, this, [this] { CloseStation(true); });
}

CQuorvelDlg::~CQuorvelDlg() {
    // The remote service goes first; ShowRemote's indicator sources check remote_, so they report
    // nothing once it is gone rather than reach a destroyed service.
    remote_.reset();
    // The pages go before the buttons and fonts they were laid out with; the work page
    // takes the panels with it.
    about_.reset();
    settings_.reset();
    work_.reset();
}

int CQuorvelDlg::SetEditMode(int code, bool redraw) {
    // Returns 1 for a repeated code, which is not passed on; a new code goes to the work page,
    // returning 2 for 0 and 0 otherwise.
    if (code == code_) return 1;
    code_ = code;
    work_->SetEditMode(code, redraw);
    return code == 0 ? 2 : 0;
}

// ---- Initialisation

void CQuorvelDlg::PlaceWindow() {
    setGeometry(g_WorkArea);
}

void CQuorvelDlg::CreateChildren() {
    workButton_.Create(this, kWorkPageButton);
    setButton_.Create(this, kSetPageButton);
    aboutButton_.Create(this, kAboutButton);
    // The caption buttons get ids kMinimiseButton, kMinimiseButton + 1 and kMinimiseButton + 2,
    // with kinds in this same order.
    const int kinds[3] = {CMyDlgSizeBt::kMinimize, CMyDlgSizeBt::kSizeToggle, CMyDlgSizeBt::kClose};
    for (int i = 0; i < 3; ++i) {
        captionButtons_[i].Create(this, kMinimiseButton + i);
        captionButtons_[i].SetKind(kinds[i]);
    }
    // The tabs are styled by StyleTab. Whenever they change, they are laid out again, shown only
    // while the work page is current, and the band is repainted so the title moves with them.
    work_->MakeTabs(
        this, [this](CMyBt& tab) { StyleTab(tab); },
        [this] {
            LayoutTabs();
            work_->ShowTabs(currentPage_ == kWorkPage);
            InvalidateBackground();
        });
}

void CQuorvelDlg::AddAlarmSettings(const std::string& settingsPath, size_t index) {
    constexpr int kMagneticTitle = 627;
    constexpr int kOverheadTitle = 628;
    CInstrumentController& controller = *instruments_->Controllers()[index];
    // The title text of the alarm section depends on whether the controller's family is magnetic
    // or overhead.
    const bool magnetic = controller.Info().family == CFamilyKind::kMagnetic;
    settings_->AddAlarmSettings(controller, settingsPath,
                                instruments_->AlarmSection(static_cast<int>(index)),
                                magnetic ? kMagneticTitle : kOverheadTitle);
}

std::string CQuorvelDlg::SettingsPath() const {
    return app_.Places.configDir + std::string(kSettingsFileName);
}

// Thresholds from the instrument's section as it stands now.
void CQuorvelDlg::ReadAlarmsOf(int index) {
    // Replaces the controller's thresholds with what the settings file holds for its section; a
    // section no longer present gives the defaults.
    instruments_->Controller(index).SetAlarmThresholds(
        ReadAlarmThresholds(SettingsPath(), instruments_->AlarmSection(index)));
}

void CQuorvelDlg::InstrumentConnected(int index) {
    const auto i = static_cast<size_t>(index);
    // Notifiers exist one per controller known so far, so an index at or past their count is an
    // instrument new since construction. It gets thresholds, a notifier and an alarm section once;
    // reconnecting a known instrument skips this.
    if (i >= notifiers_.size()) {
        ReadAlarmsOf(index);
        notifiers_.push_back(std::make_unique<CAlarmNotifier>(instruments_->Controller(index)));
        AddAlarmSettings(SettingsPath(), i);
    }
    // Every connection, new or repeated, is served remotely again, its indicator is refreshed and
    // the settings page gets the new status lines.
    remote_->Serve(i);
    ShowRemote(i);
    settings_->SetRemoteStatus(RemoteLines());
}

// A further instrument's thresholds went with its section: the next one in its place starts
// from the defaults. It is served no more; the settings and About pages, shown next, list
// it no more.
void CQuorvelDlg::InstrumentForgotten(int index) {
    // The notifier stays, so a later instrument at this index does not get a second one.
    ReadAlarmsOf(index);
    remote_->Forget(static_cast<size_t>(index));
    ShowRemote(static_cast<size_t>(index));
    settings_->SetRemoteStatus(RemoteLines());
}

void CQuorvelDlg::SetDlgFont() {
    CMyBaseDlg::SetDlgFont();
    ApplyFonts();
}

void CQuorvelDlg::ApplyFonts() {
    // Design heights 22 for the caption and 20 for the buttons and tabs, scaled by ScaleXY, at
    // normal weight (400).
    captionFont_.SetFont(g_FontFace, ScaleXY(kCaptionFontHeight), 400);
    for (CMyBt* button : {&workButton_, &setButton_, &aboutButton_})
        button->SetFont(g_FontFace, ScaleXY(kButtonFontHeight), 400);
    for (CMyBt* tab : work_->Tabs())
        tab->SetFont(g_FontFace, ScaleXY(kButtonFontHeight), 400);
    // The caption font changed, so the painted title must be redrawn.
    InvalidateBackground();
}

void CQuorvelDlg::StyleChildren() {
    for (CMyBt* button : {&workButton_, &setButton_, &aboutButton_})
        StylePageButton(*button, false);
}

void CQuorvelDlg::StylePageButton(CMyBt& button, bool current) {
    CBtLook look;
    look.captureBackground = true;  // the caption band's gradient shows around the corners
    // Each array holds one colour per button state, in the CMyBt state order.
    look.outline = {0x66FFFFFF, 0xAAFFFFFF, 0xFFFFFFFF, 0x33FFFFFF};
    look.fill = {0x1AFFFFFF, 0x40FFFFFF, kCurrentPageFill, 0x10FFFFFF};
    look.text = {qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255),
                 qRgb(200, 200, 200)};
    // The current page's button keeps the current fill and a white outline, whether hovered or
    // not.
    if (current) {
        look.fill[CMyBt::kNormal] = look.fill[CMyBt::kHover] = kCurrentPageFill;
        look.outline[CMyBt::kNormal] = look.outline[CMyBt::kHover] = 0xFFFFFFFF;
    }
    button.SetLook(look);
    button.update();
}

// A tab reaches down to the page: the shown one, its colours swapped by its page, takes
// the page's colour. Hovering shows a tab nearly as it looks when shown, whichever it is.
void CQuorvelDlg::StyleTab(CMyBt& tab) {
    // The page colour made fully opaque, so the shown tab blends into the page below it.
    const QRgb page = 0xFF000000 | FromBgr(app_.rgbColours[1]).rgb();
    const QRgb dark = qRgb(0x1F, 0x3B, 0x5C);
    CBtLook look;
    look.captureBackground = true;
    look.outline = {0x66FFFFFF, 0xAAFFFFFF, 0x66FFFFFF, 0x33FFFFFF};
    look.fill = {0x1AFFFFFF, 0xCCFFFFFF, page, 0x10FFFFFF};
    look.text = {qRgb(255, 255, 255), dark, dark, qRgb(200, 200, 200)};
    look.textFormat = kTextCenter | kTextVCenter | kTextSingleLine | kTextEndEllipsis;
    // Room for the mark that tells how the instrument is; "+" has none.
    if (!tab.property("plusTab").toBool()) look.textMarginLeft = ScaleY(kTabHeight) * 3 / 4;
    tab.SetLook(look);
    tab.SetFont(g_FontFace, ScaleXY(kButtonFontHeight), 400);
}

void CQuorvelDlg::LayoutTabs() {
    const std::vector<CMyBt*> tabs = work_->Tabs();
    // Only the last tab is checked for the plus mark, so the "+" tab must come last.
    const bool plus = !tabs.empty() && tabs.back()->property("plusTab").toBool();
    const int instruments = static_cast<int>(tabs.size()) - (plus ? 1 : 0);
    const int room =
        kTabsRight - kTabsLeft - (plus ? kPlusTabWidth + kTabGap : 0) - kMinTitleWidth - kTabGap;
    // Room is what is left after the "+" tab and the title's minimum width. With a "+" tab it is
    // 1180 - 68 - 220 - 8 = 884. Three instruments get min(206, 884/3 - 8 = 286) = 206 each; eight
    // get 884/8 - 8 = 102 each. With no instruments, only the "+" tab is placed.
    const int width = instruments == 0 ? 0 : std::min(kTabWidth, room / instruments - kTabGap);
    int x = kTabsLeft;
    for (CMyBt* tab : tabs) {
        const int w = tab->property("plusTab").toBool() ? kPlusTabWidth : width;
        PlaceChild(tab, x, kTabTop, w, kTabHeight);
        x += w + kTabGap;
    }
    // The title starts at 980 or after the last tab, whichever is further right. Three 206-unit
    // tabs plus "+" end at x = 1250, so the title spans 1258 to 1720.
    const int titleLeft = std::max(kTitleLeft, x + kTabGap);
    title_ = QRect(ScaleX(titleLeft), 0, ScaleX(kTitleRight - titleLeft), captionHeight_);
}

void CQuorvelDlg::LayoutChildren() {
    CMyBaseDlg::LayoutChildren();
    // The caption height must be set before LayoutTabs uses it for the title's height.
    captionHeight_ = ScaleY(kCaptionHeight);
    // At least one pixel, however small the scale.
    borderWidth_ = std::max(1, ScaleXY(1));
    frameWidth = borderWidth_;
    PlaceChild(&workButton_, 24, 14, 150, 44);
    PlaceChild(&setButton_, 184, 14, 150, 44);
    PlaceChild(&aboutButton_, 344, 14, 150, 44);
    for (int i = 0; i < 3; ++i)
        PlaceChild(&captionButtons_[i], 1740 + 60 * i, 0, 60, 40);
    LayoutTabs();
    // Pages fill the window inside the border and below the caption band.
    const QRect pageRect(borderWidth_, captionHeight_, width() - 2 * borderWidth_,
                         height() - captionHeight_ - borderWidth_);
    for (QWidget* page :
         std::initializer_list<QWidget*>{work_.get(), settings_.get(), about_.get()})
        page->setGeometry(pageRect);
    AddExcluded(pageRect);
    ComputeRegion();
}

void CQuorvelDlg::SetTexts() {
    SetButtonTexts();
}

void CQuorvelDlg::SetButtonTexts() {
    CMyBt* buttons[3] = {&workButton_, &setButton_, &aboutButton_};
    for (int i = 0; i < 3; ++i)
        buttons[i]->SetText(LangText(kPageButtonTexts[i]));
    // The window's name follows the language too.
    setWindowTitle(Title());
}

void CQuorvelDlg::ShowChildren() {
    for (CMyBt* button : {&workButton_, &setButton_, &aboutButton_})
        button->show();
    for (CMyDlgSizeBt& button : captionButtons_)
        button.show();
    // The settings page is made now, so a language switch finds it ready.
    settings_->InitDialog();
    about_->InitDialog();
    // Showing the work page also styles its button as current and shows the tabs.
    ShowPage(kWorkPage);
}

// ---- Painting

void CQuorvelDlg::DrawBackground(QPainter& painter) {
    const QRect band(0, 0, width(), captionHeight_);
    QLinearGradient gradient(band.topLeft(), band.topRight());
    gradient.setColorAt(0, QColor::fromRgba(app_.argbColours[0]));
    gradient.setColorAt(1, QColor::fromRgba(app_.argbColours[1]));
    // The gradient runs left to right from the first ARGB colour to the second.
    painter.fillRect(band, gradient);
    // The frame again over the band, which covered its top and sides.
    const int bw = borderWidth_;
    painter.fillRect(QRect(0, 0, width(), bw), frameColor);
    painter.fillRect(QRect(0, 0, bw, captionHeight_), frameColor);
    painter.fillRect(QRect(width() - bw, 0, bw, captionHeight_), frameColor);
    painter.setFont(captionFont_.Font());
    painter.setPen(Qt::white);
    DrawFormattedText(painter, title_, Title(),
                      kTextRight | kTextVCenter | kTextSingleLine | kTextEndEllipsis);
}

// The title may be cut short by the tabs: hovering it shows it whole.
bool CQuorvelDlg::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The tip shows only over the title's rectangle; passing that rectangle hides the tip when
        // the pointer leaves it.
        if (title_.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), Title(), this, title_);
            return true;
        }
    }
    // Every other event takes the base dialog's path.
    return CMyBaseDlg::event(event);
}

// ---- Commands

void CQuorvelDlg::OnCommand(int id) {
    switch (id) {
        case kWorkPageButton:
            ShowPage(kWorkPage);
            break;
        case kSetPageButton:
            ShowPage(kSetPage);
            break;
        case kAboutButton:
            ShowPage(kAboutPage);
            break;
        case kMinimiseButton:
            showMinimized();
            break;
        case kSizeButton:
            ToggleSize();
            break;
        case kCloseButton:
            CloseStation(true);
            break;
        default:
            // Any id not listed here is a tab's command, handled by the work page.
            work_->OnTabCommand(id);
            break;
    }
}

QWidget* CQuorvelDlg::PageWidget(int page) {
    switch (page) {
        case kWorkPage:
            return work_.get();
        case kSetPage:
            return settings_.get();
        case kAboutPage:
            return about_.get();
        default:
            return nullptr;
    }
}

CMyBt* CQuorvelDlg::PageButton(int page) {
    switch (page) {
        case kWorkPage:
            return &workButton_;
        case kSetPage:
            return &setButton_;
        case kAboutPage:
            return &aboutButton_;
        default:
            return nullptr;
    }
}

void CQuorvelDlg::ShowPage(int page) {
    QWidget* next = PageWidget(page);
    // Asking for the current page, or for an unknown one, changes nothing.
    if (page == currentPage_ || next == nullptr) return;
    if (CMyBt* previous = PageButton(currentPage_)) StylePageButton(*previous, false);
    if (QWidget* previous = PageWidget(currentPage_)) previous->hide();
    StylePageButton(*PageButton(page), true);
    currentPage_ = page;
    // The settings page rereads its alarm values each time it is shown.
    if (page == kSetPage) settings_->RefreshAlarms();
    next->show();
    // Tabs belong to the work page and are hidden on the others.
    work_->ShowTabs(page == kWorkPage);
}

// ---- Size, moving, minimising

void CQuorvelDlg::ToggleSize() {
    // Switches between the full work area (factor 1.0) and kReducedSize of it.
    sizeFactor_ = sizeFactor_ == 1.0 ? kReducedSize : 1.0;
    const QRect area = g_WorkArea;
    const int w = static_cast<int>(area.width() * sizeFactor_);
    const int h = static_cast<int>(area.height() * sizeFactor_);
    // The scales are recomputed from the 1920 by 1030 design size: a 1920 by 1040 area at factor
    // 1.0 gives ScaleX 1.0, ScaleY about 1.0097 and ScaleXY about 1.0049.
    g_ScaleX = w / 1920.0;
    g_ScaleY = h / 1030.0;
    g_ScaleXY = 0.5 * g_ScaleX + 0.5 * g_ScaleY;
    // Fonts are renewed for the new scales before the resize, which lays the children out again.
    ApplyFonts();
    settings_->RefreshFonts();
    work_->RefreshFonts();
    about_->RefreshFonts();
    // The window is centred in the work area.
    setGeometry(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
}

bool CQuorvelDlg::InCaption(const QPoint& point) const {
    // Widget coordinates, compared with the caption height in pixels.
    return point.y() < captionHeight_;
}

void CQuorvelDlg::mousePressEvent(QMouseEvent* event) {
    // Moving by the band is offered only at the reduced size; at full size the window fills the
    // work area.
    if (event->button() == Qt::LeftButton && sizeFactor_ != 1.0 &&
        InCaption(event->position().toPoint())) {
        pressPoint_ = event->position().toPoint();
        movePending_ = true;
        return;
    }
    CMyBaseDlg::mousePressEvent(event);
}

void CQuorvelDlg::mouseMoveEvent(QMouseEvent* event) {
    // The move starts once the pointer moves, so a double click still reaches the band.
    if (movePending_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressPoint_).manhattanLength() >=
            QApplication::startDragDistance()) {
        movePending_ = false;
        ++moveRequests_;
        // The window manager performs the move; without a native window the press is simply
        // dropped.
        if (QWindow* window = windowHandle()) window->startSystemMove();
        return;
    }
    CMyBaseDlg::mouseMoveEvent(event);
}

void CQuorvelDlg::mouseReleaseEvent(QMouseEvent* event) {
    movePending_ = false;
    CMyBaseDlg::mouseReleaseEvent(event);
}

void CQuorvelDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    movePending_ = false;
    // A double click on the band toggles the size at either size.
    if (event->button() == Qt::LeftButton && InCaption(event->position().toPoint())) {
        ToggleSize();
        return;
    }
    CMyBaseDlg::mouseDoubleClickEvent(event);
}

void CQuorvelDlg::changeEvent(QEvent* event) {
    // minimised_ follows every change of the window's state.
    if (event->type() == QEvent::WindowStateChange) minimised_ = isMinimized();
    CMyBaseDlg::changeEvent(event);
}

// ---- Language

void CQuorvelDlg::LanguageChosen() {
    // The choice is saved first, then the font face is picked for Chinese or not, and every text
    // and font is renewed.
    app_.WriteLangSet();
    g_FontFace = FontFaceFor(app_.LangInfo->IsChinese());
    RefreshTexts();
}

void CQuorvelDlg::RefreshTexts() {
    ApplyFonts();
    SetButtonTexts();
    settings_->RefreshTexts();
    work_->RefreshTexts();
    // The About page gathers its facts again in the new language.
    about_->Refresh();
    InvalidateBackground();
}

// ---- Closing

QString CQuorvelDlg::CloseQuestion() const {
    const std::vector<CRunningOn> running = RunningFunctionTexts(*instruments_);
    // With nothing running, the plain close question is asked.
    if (running.empty()) return LangText(kCloseQuestionText);
    const bool chinese = app_.LangInfo->IsChinese();
    const QString separator = chinese ? QStringLiteral("、") : QStringLiteral(", ");
    // Joins language text ids with the chosen separator: ids for two functions give "A, B", or
    // "A、B" in Chinese.
    const auto join = [&separator](const std::vector<int>& ids) {
        QStringList names;
        for (const int id : ids)
            names << LangText(id);
        return names.join(separator);
    };
    QString what;
    int connected = 0;
    for (const auto& controller : instruments_->Controllers())
        connected += controller->Family().Channel().IsPortOpen() ? 1 : 0;
    // With one instrument there is no need to say which.
    if (running.size() == 1 && connected <= 1) {
        what = join(running.front().names);
    } else {
        // Each list is named after its instrument.
        const QString open = chinese ? QStringLiteral("（") : QStringLiteral(" (");
        const QString close = chinese ? QStringLiteral("）") : QStringLiteral(")");
        for (const CRunningOn& on : running) {
            if (!what.isEmpty()) what += separator;
            // Two running instruments give "Title1 (A, B), Title2 (C)", with full-width brackets
            // and separators in Chinese.
            what += work_->InstrumentTitle(on.instrument) + open + join(on.names) + close;
        }
    }
    // The joined text fills the single slot of the running-close question.
    return QString::fromStdString(
        FormatText(LangText(kRunningCloseQuestionText).toStdString(), {what.toStdString()}));
}

// What is served now, for the settings page, in the operator's language.
QStringList CQuorvelDlg::ServeRemote(const CRemoteSettings& settings) {
    // Applies the settings, refreshes every instrument's indicator, then returns the status lines.
    remote_->Apply(settings);
    for (size_t i = 0; i < instruments_->Controllers().size(); ++i)
        ShowRemote(i);
    return RemoteLines();
}

void CQuorvelDlg::ShowRemote(size_t index) {
    CRemoteIndicator& line = work_->Panel(static_cast<int>(index)).Remote();
    // The source reads the remote service at update time and reports nothing once remote_ is gone.
    line.SetSource([this, index] { return remote_ ? remote_->Shown(index) : CRemoteShown{}; });
    line.Update();
}

QStringList CQuorvelDlg::RemoteLines() const {
    QStringList lines;
    // Each heading appears only when its list has entries; every entry is an indented line with
    // the instrument and then either its port or the reason it is not served.
    if (!remote_->Served().empty()) lines << LangText(kServedText);
    for (const CStationRemote::CServed& served : remote_->Served()) {
        lines << QStringLiteral("  %1  %2 %3")
                     .arg(QString::fromStdString(served.instrument), LangText(kPortText))
                     .arg(served.port);
    }
    if (!remote_->Failed().empty()) lines << LangText(kNotServedText);
    for (const CStationRemote::CNotServed& failed : remote_->Failed()) {
        lines << QStringLiteral("  %1  %2")
                     .arg(QString::fromStdString(failed.instrument),
                          QString::fromStdString(failed.reason));
    }
    return lines;
}

void CQuorvelDlg::reject() {
    // Closing the dialog any other way also goes through the question.
    CloseStation(true);
}

bool CQuorvelDlg::CloseStation(bool ask) {
    // Returns true once closing has begun or is done, and false only when the operator declines.
    if (closing_) return true;
    if (ask && CMyTipDlg::AskYesNo(CloseQuestion()) != CMyTipDlg::kYes) return false;
    // A signal may have closed the station while the question was open.
    if (closing_) return true;
    closing_ = true;
    {
        // The busy cursor shows while the remote service stops, then everything running on the
        // instruments.
        const CBusyCursor busy;
        // Remote serving ends before the instruments are stopped.
        remote_->Stop();
        instruments_->StopEverything();
    }
    // A signal may come while a box is open over the window: it closes too, or the
    // window's own loop would wait for an operator who is not there.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(top);
        // Every other visible dialog is rejected, including the close question itself when a
        // signal arrives while it is open.
        if (dialog != nullptr && dialog != this && dialog->isVisible()) dialog->reject();
    }
    // The base reject ends the window's exec loop.
    CMyBaseDlg::reject();
    return true;
}

}  // namespace quorvel
