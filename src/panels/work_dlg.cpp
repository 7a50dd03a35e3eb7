/*
 * Holds one page and one tab per station instrument, with index i of pages_, tabs_ and forgotten_
 * naming instrument i, plus a connect page reached from the plus tab. Tabs are made by MakeTabs
 * after the pages, and a timer started in ShowChildren redraws their marks every half second.
 * Connecting either reuses a free instrument of the family or adds a new experiment, page and tab;
 * forgetting hides a later instrument's tab but keeps its slot for reuse. RememberInstruments
 * writes each family's connected choices to the config directory after connects and renames.
 */
#include "panels/work_dlg.h"

#include <algorithm>
#include <filesystem>

#include "device/instrument_models.h"
#include "engine/experiment/exp_list.h"
#include "engine/experiment/instrument_link.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/family/instrument_family.h"
#include "panels/busy_cursor.h"
#include "panels/port_failure_texts.h"
#include "platform/instrument_choices.h"
#include "platform/serial_port_list.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace quorvel {

namespace {

constexpr int kTextRefreshFontHeight = 17;
constexpr int kFontRefreshFontHeight = 18;
constexpr int kFirstMagTab = 2237;
constexpr int kFirstOhsTab = 2238;
constexpr int kFamilyTexts[2] = {270, 271};
constexpr int kConnectAnotherText = 500;
constexpr int kRunningText = 503;
constexpr int kLinkLostText = 504;
constexpr int kNotConnectedText = 261;
constexpr int kTooManyText = 507;
constexpr int kAlarmText = 611;
constexpr int kMarkMs = 500;

// The first of each family has its own fixed id; any later instrument gets kFirstTabId plus its
// index, so instrument 4 gets kFirstTabId + 4.
int TabId(int instrument) {
    if (instrument == CWorkDlg::kMagnetic) return kFirstMagTab;
    if (instrument == CWorkDlg::kOverhead) return kFirstOhsTab;
    return CWorkDlg::kFirstTabId + instrument;
}

// Every experiment is taken to also be a frame channel; the reference cast throws std::bad_cast
// otherwise.
CFrameComProc& ChannelOf(CExpBase& exp) {
    return dynamic_cast<CFrameComProc&>(exp);
}

// The family's model, the port's handshake and its own traffic log; a magnetic stirrer that
// names its model is taken as that model.
int ConnectChosen(CExpBase& exp, const std::string& port, int model, const std::string& logName) {
    auto* mag = dynamic_cast<CMagExp*>(&exp);
    auto* ohs = dynamic_cast<COhSExp*>(&exp);
    // The chosen model is applied before connecting, so ConnectInstrument works with it.
    if (mag != nullptr) SetMagModel(*mag, model);
    if (ohs != nullptr) SetOhsModel(*ohs, model);
    const int result =
        ConnectInstrument(ChannelOf(exp), dynamic_cast<const CExpRuns&>(exp), port, logName);
    if (result != kLinkConnected || mag == nullptr) return result;
    // After a magnetic connection, a nonzero IdentifyModel result or a still negative modelIndex
    // falls back to the chosen model; the model is then applied again so the family uses what was
    // settled on.
    if (mag->IdentifyModel() != 0 || mag->modelIndex < 0) mag->modelIndex = model;
    SetMagModel(*mag, mag->modelIndex);
    return result;
}

}  // namespace

CWorkDlg::CWorkDlg(CStationInstruments& instruments, CRememberedSettings& remembered,
                   std::string configDir, QWidget* parent)
    : CMyBaseDlg(Kind::ChildPage, parent),
      instruments_(instruments),
      remembered_(remembered),
      configDir_(std::move(configDir)) {
    for (int i = 0; i < instruments.Count(); ++i)
        AddPage(i);
    // The connect page offers ports no instrument holds open (-1 excepts none) and hands a chosen
    // port to ConnectNew.
    connectPage_ =
        std::make_unique<CConnectPage>([this] { return FreePorts(-1); },
                                       [this](const std::string& port, bool magnetic, int model) {
                                           ConnectNew(port, magnetic, model);
                                       },
                                       this);
    connectPage_->hide();
    // The timer is only set up here; ShowChildren starts it once every page exists.
    markTimer_.setInterval(kMarkMs);
    QObject::connect(&markTimer_, &QTimer::timeout, this, [this] { RefreshTabs(); });
}

CWorkDlg::~CWorkDlg() {
    // The timer stops first so no RefreshTabs runs while the pages and tabs go; the pages then go
    // from last to first.
    markTimer_.stop();
    connectPage_.reset();
    while (!pages_.empty())
        pages_.pop_back();
}

CExpMSDlg& CWorkDlg::MagPage() {
    return static_cast<CExpMSDlg&>(*pages_[kMagnetic]);
}

CExpOhSDlg& CWorkDlg::OhsPage() {
    return static_cast<CExpOhSDlg&>(*pages_[kOverhead]);
}

CCtrlPanel& CWorkDlg::Panel(int instrument) {
    return *static_cast<CCtrlPanel*>(pages_[instrument]->hostedPanel);
}

void CWorkDlg::AddPage(int instrument) {
    // The settings place is fixed first, since it picks the magnetic page's settings section.
    const int place = instruments_.SettingsPlace(instrument);
    CInstrumentController& controller = instruments_.Controller(instrument);
    CExpBase& exp = instruments_.Experiment(instrument);
    std::unique_ptr<CExpPage> page;
    if (instruments_.IsMagnetic(instrument)) {
        const std::string section = ChoiceSection(true, place);
        // The family's first magnetic stirrer shares remembered_; each later one reads its own
        // section into moreRemembered_.
        CRememberedSettings& values =
            place == 0 ? remembered_
                       : moreRemembered_.emplace_back(ReadSettings(configDir_, section));
        auto mag = std::make_unique<CExpMSDlg>(controller, dynamic_cast<CMagExp&>(exp), values,
                                               configDir_, this);
        mag->HostedPanel().SetSettingsSection(section);
        page = std::move(mag);
    } else {
        page = std::make_unique<CExpOhSDlg>(controller, dynamic_cast<COhSExp&>(exp), this);
    }
    page->hide();
    auto* panel = static_cast<CCtrlPanel*>(page->hostedPanel);
    panel->Alarms().SetWaitingListener([this](bool) { RefreshTabs(); });
    // The link setup hands the panel its free ports, log name and callbacks; after a link change
    // it remembers the choices, redraws the tabs and reports the instrument as connected only if
    // its port is now open.
    panel->SetLinkSetup(
        {[this, instrument] { return FreePorts(instrument); }, LogNameOf(instrument),
         [this, instrument] {
             RememberInstruments();
             RefreshTabs();
             if (connected_ && instruments_.Controller(instrument).Family().Channel().IsPortOpen())
                 connected_(instrument);
         },
         [this, instrument](const QString& name) { Rename(instrument, name); },
         [this, instrument] { Forget(instrument); }});
    pages_.push_back(std::move(page));
    // forgotten_ grows with pages_, so the two stay indexed alike.
    forgotten_.push_back(false);
}

std::string CWorkDlg::LogNameOf(int instrument) const {
    return InstrumentLogName(instruments_.Controller(instrument).Info().logName,
                             instruments_.OrdinalInFamily(instrument));
}

std::vector<std::string> CWorkDlg::FreePorts(int except) const {
    // With no instrument excepted, the first magnetic stirrer's channel lists the ports; its
    // listPorts, when set, replaces the system list.
    const auto& own = ChannelOf(instruments_.Experiment(except >= 0 ? except : kMagnetic));
    std::vector<std::string> ports = own.listPorts ? own.listPorts() : ListSerialPorts();
    std::vector<std::string> used;
    for (int i = 0; i < instruments_.Count(); ++i) {
        const CFrameComProc& channel = instruments_.Controller(i).Family().Channel();
        // Ports are compared by serial device, so two names for one device count as the same port;
        // the excepted instrument's own open port stays on offer.
        if (i != except && channel.IsPortOpen()) used.push_back(SerialDeviceOf(channel.portName));
    }
    std::erase_if(ports, [&used](const std::string& port) {
        return std::find(used.begin(), used.end(), SerialDeviceOf(port)) != used.end();
    });
    return ports;
}

int CWorkDlg::SetEditMode(int code, bool redraw) {
    // Returns 1 when the code is unchanged, 2 after switching to code 0, and 0 after switching to
    // any other code.
    if (code == code_) return 1;
    code_ = code;
    for (const auto& page : pages_)
        page->SetEditMode(code, redraw);
    return code == 0 ? 2 : 0;
}

void CWorkDlg::RefreshTexts() {
    SetPagesFont(kTextRefreshFontHeight);
    for (const auto& page : pages_)
        page->RefreshTexts(kTextRefreshFontHeight);
    connectPage_->RefreshTexts();
    RefreshTabs();
}

void CWorkDlg::RefreshFonts() {
    SetPagesFont(kFontRefreshFontHeight);
    for (const auto& page : pages_)
        page->RefreshFonts(kFontRefreshFontHeight);
    connectPage_->RefreshFonts();
}

void CWorkDlg::SetPagesFont(int fontHeight) {
    SetFont(g_FontFace, ScaleXY(fontHeight), 400);
}

void CWorkDlg::PrepareData() {
    frameFlag = 0;
    frameWidth = 0;
}

void CWorkDlg::LayoutChildren() {
    CMyBaseDlg::LayoutChildren();
    // Every page and the connect page take the whole area; only their visibility tells them apart.
    for (const auto& page : pages_)
        page->setGeometry(rect());
    connectPage_->setGeometry(rect());
    AddExcluded(rect());
    ComputeRegion();
}

void CWorkDlg::ShowChildren() {
    // Every page is made and laid out now; the first magnetic stirrer's is shown first.
    for (const auto& page : pages_)
        page->InitDialog();
    connectPage_->InitDialog();
    ShowInstrument(kMagnetic);
    // What the start found is what the next start looks for.
    RememberInstruments();
    markTimer_.start();
}

// ---- Tabs

void CWorkDlg::MakeTabs(QWidget* band, std::function<void(CMyBt&)> styleTab,
                        std::function<void()> tabsChanged) {
    // The band and callbacks are stored before AddTab, which uses band_ and styleTab_.
    band_ = band;
    styleTab_ = std::move(styleTab);
    tabsChanged_ = std::move(tabsChanged);
    for (int i = 0; i < instruments_.Count(); ++i)
        AddTab(i);
    // The plus tab is made after the instrument tabs and takes the same styling.
    plusTab_ = std::make_unique<CInstrumentTab>();
    plusTab_->Create(band, kPlusTab);
    plusTab_->SetText(QStringLiteral("+"));
    plusTab_->setProperty("plusTab", true);
    if (styleTab_) styleTab_(*plusTab_);
    nameEditor_ = std::make_unique<CTabNameEditor>(band);
    RefreshTabs();
}

void CWorkDlg::AddTab(int instrument) {
    auto tab = std::make_unique<CInstrumentTab>();
    tab->Create(band_, TabId(instrument));
    tab->renameRequested = [this, instrument] { StartRename(instrument); };
    if (styleTab_) styleTab_(*tab);
    // The page keeps a raw pointer to its tab; tabs_ owns the tab, at the instrument's own index.
    pages_[instrument]->tabButton = tab.get();
    tabs_.push_back(std::move(tab));
}

std::vector<CMyBt*> CWorkDlg::Tabs() {
    std::vector<CMyBt*> tabs;
    // Instruments come in shown order, skipping forgotten ones and any without a tab yet; the plus
    // tab comes last, and only while another instrument can be connected.
    for (const int i : instruments_.ShownOrder()) {
        if (i < static_cast<int>(tabs_.size()) && !forgotten_[i]) tabs.push_back(tabs_[i].get());
    }
    if (plusTab_ && CanConnectAnother()) tabs.push_back(plusTab_.get());
    return tabs;
}

bool CWorkDlg::CanConnectAnother() const {
    // Another fits while the station is under its limit, or when a forgotten instrument's slot can
    // be reused.
    return instruments_.Count() < CExpList::kMaxInstruments ||
           std::find(forgotten_.begin(), forgotten_.end(), true) != forgotten_.end();
}

void CWorkDlg::ShowTabs(bool shown) {
    for (size_t i = 0; i < tabs_.size(); ++i)
        tabs_[i]->setVisible(shown && !forgotten_[i]);
    if (plusTab_) plusTab_->setVisible(shown && CanConnectAnother());
    if (!shown && nameEditor_) nameEditor_->hide();
    // The state is kept so Forget and ConnectNew can apply it again after a tab changes.
    tabsShown_ = shown;
}

bool CWorkDlg::OnTabCommand(int id) {
    if (id == kPlusTab) {
        ShowInstrument(kConnectPage);
        return true;
    }
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        if (TabId(i) != id) continue;
        ShowInstrument(i);
        return true;
    }
    // Ids that are not tabs of this dialog return false for the caller to handle.
    return false;
}

QString CWorkDlg::InstrumentTitle(int instrument) const {
    const CInstrumentFamily& family = instruments_.Controller(instrument).Family();
    const std::string& name = family.Runs().instrumentName;
    // A name the operator gave wins; otherwise a closed port shows the family text and an open one
    // shows the model and port.
    if (!name.empty()) return QString::fromStdString(name);
    const CFrameComProc& channel = family.Channel();
    if (!channel.IsPortOpen())
        return LangText(kFamilyTexts[instruments_.IsMagnetic(instrument) ? 0 : 1]);
    std::string port = SerialDeviceOf(channel.portName);
    // A leading /dev/ is cut, so /dev/ttyUSB0 shows as ttyUSB0.
    if (port.rfind("/dev/", 0) == 0) port.erase(0, 5);
    return QString::fromStdString(family.ModelName() + " " + port);
}

void CWorkDlg::RefreshTabs() {
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        const CInstrumentController& controller = instruments_.Controller(i);
        CInstrumentTab::Mark mark = CInstrumentTab::Mark::kIdle;
        int words = 0;
        // The first matching case sets the mark: no open port, then a lost link, then a busy
        // function; otherwise the tab stays idle.
        if (!controller.Family().Channel().IsPortOpen()) {
            mark = CInstrumentTab::Mark::kNotConnected;
            words = kNotConnectedText;
        } else if (controller.LinkLost()) {
            mark = CInstrumentTab::Mark::kLinkLost;
            words = kLinkLostText;
        } else if (controller.AnyBusy()) {
            mark = CInstrumentTab::Mark::kRunning;
            words = kRunningText;
        }
        // An alarm waiting for its acknowledgement marks the tab until then.
        const bool alarmed = !controller.Alarms().empty();
        const QString title =
            InstrumentTitle(i) + (alarmed ? QStringLiteral(" \u26A0") : QString());
        // The text is set only when it changed, which also leaves the tip alone.
        if (tabs_[i]->Text() != title) {
            tabs_[i]->SetText(title);
            // Narrow tabs cut a long title short; the tip shows it whole.
            tabs_[i]->setToolTip(title);
        }
        QStringList description;
        if (alarmed) description << LangText(kAlarmText);
        if (words != 0) description << LangText(words);
        // An alarmed, running tab gets the alarm text and the running text, joined by a comma.
        tabs_[i]->SetMark(mark, description.join(QStringLiteral(", ")));
    }
    if (plusTab_) plusTab_->setAccessibleName(LangText(kConnectAnotherText));
}

void CWorkDlg::StartRename(int instrument) {
    const std::string& name = instruments_.Controller(instrument).Family().Runs().instrumentName;
    nameEditor_->setAccessibleName(LangText(506));
    // The editor opens over the instrument's tab with its current name and sends what is typed to
    // Rename.
    nameEditor_->Open(*tabs_[instrument], QString::fromStdString(name),
                      [this, instrument](const QString& typed) { Rename(instrument, typed); });
}

void CWorkDlg::Rename(int instrument, const QString& name) {
    // The name is stored trimmed; an empty one makes InstrumentTitle fall back to the family text
    // or to the model and port.
    instruments_.Controller(instrument).Family().Runs().instrumentName =
        name.trimmed().toStdString();
    Panel(instrument).ShowName();
    RefreshTabs();
    RememberInstruments();
    if (tabsChanged_) tabsChanged_();
}

void CWorkDlg::Forget(int instrument) {
    CInstrumentFamily& family = instruments_.Controller(instrument).Family();
    // An instrument with an open port is never forgotten; it must be disconnected first.
    if (family.Channel().IsPortOpen()) return;
    const bool magnetic = instruments_.IsMagnetic(instrument);
    family.Runs().instrumentName.clear();
    // Clearing the port name also lets FreeInstrument take a family's first as never connected.
    family.Channel().SetPortName(std::string());
    if (!configDir_.empty())
        ForgetInstrumentChoice(configDir_, magnetic, instruments_.SettingsPlace(instrument));
    // The first of each family keeps its page and tab, as on a station without it.
    if (instrument != kMagnetic && instrument != kOverhead) {
        forgotten_[instrument] = true;
        KeepSetValues(instrument, false);
        tabs_[instrument]->hide();
        // A forgotten instrument's page can't stay shown, so the family's first takes its place.
        if (shown_ == instrument) ShowInstrument(magnetic ? kMagnetic : kOverhead);
    }
    Panel(instrument).ShowName();
    ShowTabs(tabsShown_);
    RefreshTabs();
    if (tabsChanged_) tabsChanged_();
    // The listener hears last, after the tabs and the remembered choice are updated.
    if (forgottenListener_) forgottenListener_(instrument);
}

// A forgotten magnetic stirrer's set values are not written back into the section it
// lost; connected again in its place, they are.
void CWorkDlg::KeepSetValues(int instrument, bool keep) {
    // Only magnetic stirrers after the first are affected; for them, keep selects their place's
    // section and otherwise an empty one.
    if (instrument == kMagnetic || !instruments_.IsMagnetic(instrument)) return;
    const std::string section =
        keep ? ChoiceSection(true, instruments_.SettingsPlace(instrument)) : std::string();
    static_cast<CExpMSDlg&>(*pages_[instrument]).HostedPanel().SetSettingsSection(section);
}

// ---- Pages

void CWorkDlg::ShowInstrument(int instrument) {
    // Valid targets are the connect page or an existing page; a repeated or invalid target changes
    // nothing.
    const bool valid = instrument == kConnectPage ||
                       (instrument >= 0 && instrument < static_cast<int>(pages_.size()));
    if (instrument == shown_ || !valid) return;
    const bool plusWasShown = shown_ == kConnectPage;
    shown_ = instrument;
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
        pages_[i]->ShowTabPressed(i == instrument);
        pages_[i]->setVisible(i == instrument);
    }
    // The plus tab's pressed look is swapped only when the connect page is entered or left.
    if (plusTab_ && plusWasShown != (instrument == kConnectPage)) SwapPressedLook(*plusTab_);
    connectPage_->setVisible(instrument == kConnectPage);
    if (instrument == kConnectPage) {
        // The shown page's port list is refreshed each time it comes to the front.
        connectPage_->RefreshPorts();
    } else {
        Panel(instrument).RefreshPorts();
    }
}

void CWorkDlg::OfferPort(const std::string& port) {
    ShowInstrument(kConnectPage);
    // The connect page is shown first, then its ports are refreshed with the offered one.
    connectPage_->RefreshPorts(port);
}

int CWorkDlg::FreeInstrument(bool magnetic) const {
    const int first = magnetic ? kMagnetic : kOverhead;
    const CFrameComProc& channel = ChannelOf(instruments_.Experiment(first));
    // The first of a family that was never connected takes the instrument.
    if (!channel.IsPortOpen() && channel.portName.empty()) return first;
    // Otherwise the lowest forgotten instrument of the family is reused; -1 means a new one is
    // needed.
    for (int i = 0; i < static_cast<int>(forgotten_.size()); ++i) {
        if (forgotten_[i] && instruments_.IsMagnetic(i) == magnetic) return i;
    }
    return -1;
}

int CWorkDlg::ConnectNew(const std::string& port, bool magnetic, int model) {
    const int first = magnetic ? kMagnetic : kOverhead;
    const int free = FreeInstrument(magnetic);
    const bool reuse = free >= 0;
    // Only a new instrument counts against the limit; reusing a slot never does.
    if (!reuse && instruments_.Count() >= CExpList::kMaxInstruments) {
        CMyTipDlg::ShowError(LangFormat(kTooManyText, {CExpList::kMaxInstruments}));
        return -1;
    }
    // A new experiment stays outside the station until the connection succeeds.
    std::unique_ptr<CExpBase> fresh = reuse ? nullptr : instruments_.NewExperiment(magnetic);
    CExpBase& exp = reuse ? instruments_.Experiment(free) : *fresh;
    int ordinal = 0;
    // The count of the family's instruments is the ordinal the new one will take: with two
    // magnetic stirrers, it logs as ordinal 2.
    for (int i = 0; i < instruments_.Count(); ++i)
        ordinal += instruments_.IsMagnetic(i) == magnetic ? 1 : 0;
    const std::string logName =
        reuse ? LogNameOf(free)
              : InstrumentLogName(instruments_.Controller(first).Info().logName, ordinal);
    int result = kLinkNoPort;
    {
        // The busy cursor lasts only for the connection and is gone before any error dialog.
        const CBusyCursor busy;
        result = ConnectChosen(exp, port, model, logName);
    }
    if (result != kLinkConnected) {
        const CFrameComProc& channel = ChannelOf(exp);
        CMyTipDlg::ShowError(
            LinkFailureText(result, port, channel.skippedPorts, channel.logDir, false));
        // A reused slot whose connection failed gets its port name cleared, so it stays free; a
        // new experiment is dropped with fresh on return.
        if (reuse) ChannelOf(exp).SetPortName(std::string());
        return -1;
    }
    const int index = reuse ? free : AddInstrument(std::move(fresh));
    // A reused slot is taken back: its set values go to its section again and its tab reappears.
    if (reuse) {
        forgotten_[index] = false;
        KeepSetValues(index, true);
        ShowTabs(tabsShown_);
        Panel(index).ShowConnected();
    }
    RememberInstruments();
    RefreshTabs();
    if (tabsChanged_) tabsChanged_();
    // The connected listener hears before the page is shown.
    if (connected_) connected_(index);
    ShowInstrument(index);
    return index;
}

int CWorkDlg::AddInstrument(std::unique_ptr<CExpBase> experiment) {
    // A page made after ShowChildren needs the geometry, InitDialog and edit mode the others got;
    // the tab comes after the page, since AddTab writes into it.
    const int index = instruments_.Add(std::move(experiment));
    AddPage(index);
    pages_[index]->setGeometry(rect());
    pages_[index]->InitDialog();
    pages_[index]->SetEditMode(code_, false);
    AddTab(index);
    return index;
}

// ---- Remembering

void CWorkDlg::RememberInstruments() const {
    if (configDir_.empty()) return;
    for (const bool magnetic : {true, false}) {
        std::vector<CInstrumentChoice> choices;
        for (int i = 0; i < instruments_.Count(); ++i) {
            // Forgotten instruments are left out, so their choices are not written.
            if (instruments_.IsMagnetic(i) != magnetic || forgotten_[i]) continue;
            const CInstrumentFamily& family = instruments_.Controller(i).Family();
            const CFrameComProc& channel = family.Channel();
            // A port that did not answer at start stays remembered until the operator
            // connects the instrument elsewhere, disconnects or forgets it.
            const std::string port =
                channel.IsPortOpen() ? StablePortName(channel.portName) : channel.portName;
            // Choices are indexed by settings place, and gaps stay default-made: places 0 and 2
            // give three entries, the middle one empty.
            const auto place = static_cast<size_t>(family.Runs().settingsPlace);
            if (choices.size() <= place) choices.resize(place + 1);
            choices[place] = {port, family.ModelIndex(), family.Runs().instrumentName};
        }
        WriteInstrumentChoices(configDir_, magnetic, choices);
    }
}

}  // namespace quorvel
