// The connection strip every panel has: the port, and the button that connects the
// instrument to it or disconnects it.
#include <QCursor>

#include "device/frame_com_proc.h"
#include "engine/control/instrument_controller.h"
#include "engine/experiment/exp_runs.h"
#include "engine/experiment/instrument_link.h"
#include "language/text_ids.h"
#include "panels/busy_cursor.h"
#include "panels/ctrl_panel.h"
#include "panels/port_failure_texts.h"
#include "platform/running_process.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel {

namespace {

// Connects the panel's instrument through a chosen port and disconnects it, keeping the port
// selector, name field, link button and forget button in step with the link state. SetLinkSetup
// supplies the callbacks that the strip calls out through: listing ports, renaming, forgetting,
// and being told of link changes. Connect and Disconnect refuse while any run is busy, show their
// failures in an error box, and always end by refreshing the strip through ShowLink and calling
// NotifyLinkChanged. ApplyLinkControls is the one place where busy and connected state become
// enabled, mode and visibility settings.
constexpr int kFamilyTexts[2] = {270, 271};
constexpr int kForgetQuestion = 512;

}  // namespace

void CCtrlPanel::SetLinkSetup(CLinkSetup setup) {
    // The two callbacks are copied into the controls before setup is moved into linkSetup_,
    // because after the move setup may no longer hold them.
    portSelector_.listPorts = setup.listPorts;
    name_.named = setup.renamed;
    linkSetup_ = std::move(setup);
}

void CCtrlPanel::LoadLinkStrip() {
    // Refilled with the port the family's channel holds, then the name and the link state are
    // shown.
    portSelector_.Refill(Family().Channel().portName);
    ShowName();
    ShowLink();
}

void CCtrlPanel::ShowName() {
    name_.ShowName(QString::fromStdString(Family().Runs().instrumentName));
    ApplyLinkControls();
}

bool CCtrlPanel::Forgettable() const {
    const CInstrumentFamily& family = Family();
    // True only with a forget callback, while not connected, and when something is remembered: a
    // settings place above 0, a port name or an instrument name. With none of these the forget
    // button stays hidden.
    return linkSetup_.forget && !Connected() &&
           (family.Runs().settingsPlace > 0 || !family.Channel().portName.empty() ||
            !family.Runs().instrumentName.empty());
}

void CCtrlPanel::Forget() {
    if (!Forgettable()) return;
    const QString name = QString::fromStdString(Family().Runs().instrumentName);
    const bool magnetic = Family().Info().family == CFamilyKind::kMagnetic;
    // An unnamed instrument is called by its family text in the question: index 0 for magnetic, 1
    // otherwise.
    const QString shown = name.isEmpty() ? LangText(kFamilyTexts[magnetic ? 0 : 1]) : name;
    if (CMyTipDlg::AskYesNo(LangFormat(kForgetQuestion, {shown.toStdString()})) != CMyTipDlg::kYes)
        return;
    linkSetup_.forget();
}

int CCtrlPanel::ToggleLink() {
    // Any edit in progress is taken into the list before the link changes.
    list_.CommitEdit();
    return Connected() ? Disconnect() : Connect();
}

int CCtrlPanel::Connect() {
    const std::string port = portSelector_.ChosenPort();
    CFrameComProc& channel = Family().Channel();
    // Stays kLinkBusy when a run is busy, so no attempt is made and the remembered port is kept.
    int result = kLinkBusy;
    if (!AnyBusy()) {
        // The busy cursor is shown only for the connection attempt and goes when this block ends.
        const CBusyCursor busy;
        const std::string logName =
            linkSetup_.logName.empty() ? Family().Info().logName : linkSetup_.logName;
        result = ConnectInstrument(channel, Family().Runs(), port, logName);
        if (result == kLinkConnected) LinkOpened();
    }
    // A port that did not answer is not remembered.
    if (result != kLinkConnected && result != kLinkBusy) channel.SetPortName(std::string());
    ShowLink();
    NotifyLinkChanged();
    if (result == kLinkConnected) return result;
    // Only when the port could not be opened is the ModemManager process looked for, and its
    // presence is passed on to the failure text.
    const bool modemManager = result == kLinkNotOpened && IsProcessRunning("ModemManager");
    ErrorBox(LinkFailureText(result, port, channel.skippedPorts, channel.logDir, modemManager) +
             LangText(kTextCheckEnd));
    return result;
}

int CCtrlPanel::Disconnect() {
    // A run that ended by itself but is not yet joined still counts as running.
    const int result =
        AnyBusy() ? kLinkBusy : DisconnectInstrument(Family().Channel(), Family().Runs());
    if (result != kLinkConnected) {
        ErrorBox(kTextFunctionRuns);
        return result;
    }
    // Disconnected by the operator: not reconnected at the next start.
    Family().Channel().SetPortName(std::string());
    ShowLink();
    NotifyLinkChanged();
    // Refilled with no port given, since the remembered port was just cleared.
    portSelector_.Refill();
    return result;
}

void CCtrlPanel::RefreshPorts() {
    // While connected the selector is disabled, so its list is left as it is.
    if (!Connected()) portSelector_.Refill();
}

void CCtrlPanel::ShowConnected() {
    model_.SelectItem(Family().ModelIndex());
    // The family's model is selected and then handled as if it had been chosen, before the strip
    // is loaded.
    OnModelChosen(Family().ModelIndex());
    LoadLinkStrip();
}

void CCtrlPanel::ShowLink() {
    ApplyFamilyCapabilities(true);
    ApplyLinkControls();
}

void CCtrlPanel::ApplyLinkControls() {
    const bool busy = AnyBusy();
    linkButton_.SetMode(Connected() ? CMyRunStopBt::kStopMode : CMyRunStopBt::kStartMode);
    linkButton_.Enable(!busy);
    // The port can be changed only while no run is busy and no instrument is connected.
    portSelector_.setEnabled(!busy && !Connected());
    forget_.setVisible(Forgettable());
}

void CCtrlPanel::NotifyLinkChanged() const {
    // The link change callback is optional; without one nothing is told.
    if (linkSetup_.linkChanged) linkSetup_.linkChanged();
}

}  // namespace quorvel
