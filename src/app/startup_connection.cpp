/*
 * Reconnects the instruments remembered in the settings, then probes the remaining serial ports
 * for magnetic stirrers, and gathers what the operator must be told into a CDiscovery.
 * ConnectInstruments builds a one-shot CStartupConnection whose Run calls Reconnect for the
 * magnetic family and then the overhead family, each going through Reconnected and
 * ConnectInstrument. Run then calls Scan, which probes every port not already held through
 * ProbeMagnetic. The helper shares the experiment list, the skipped ports gathered while probing
 * and the CDiscovery being built. A log that cannot be written stops everything at once with
 * kNoLogText and the log folder, and ReportDiscovery turns the result into a notice and the answer
 * on whether the main window opens.
 */
#include "app/startup_connection.h"

#include <algorithm>

#include "engine/experiment/exp_list.h"
#include "engine/experiment/instrument_link.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "language/text_ids.h"
#include "platform/instrument_choices.h"
#include "platform/running_process.h"
#include "platform/serial_port_list.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel {

namespace {

// Text ids as CDiscovery documents them: kNoAnswerText when no magnetic stirrer answered,
// kNoLogText when a traffic log could not be created.
constexpr int kNoAnswerText = 56;
constexpr int kNoLogText = 57;
// Base names handed to InstrumentLogName, together with the instrument's ordinal within its
// family, for the magnetic and the overhead logs.
constexpr char kMagLog[] = "Proc";
constexpr char kOhsLog[] = "OhS";

// The experiment at index as an Exp; the list holds one at every index below its count.
template <class Exp>
Exp& ChannelAt(const CExpList& list, int index) {
    // dynamic_cast to a reference throws std::bad_cast, rather than giving null, when the
    // experiment at index is not an Exp.
    return dynamic_cast<Exp&>(*list.At(index));
}

// The pointer form of dynamic_cast gives null for an experiment of another family, which makes
// this a family test; Run and Count rely on it.
bool IsMagnetic(const CExpList& list, int index) {
    return dynamic_cast<const CMagExp*>(list.At(index)) != nullptr;
}

// One start-up pass over the list: ConnectInstruments builds it, runs it once and drops it, while
// found_ and skipped_ gather results across the calls of that one Run.
class CStartupConnection {
public:
    CStartupConnection(CExpList& list, const std::string& configDir)
        : list_(list), configDir_(configDir) {}

    CDiscovery Run();

private:
    template <class Exp>
    bool Reconnect(bool magnetic, const char* logBase);
    template <class Exp>
    bool Reconnected(Exp& exp, const CInstrumentChoice& choice, const std::string& logName);
    bool Scan();
    // Probes one port with exp's channel: 1 a magnetic stirrer connected; 0 nothing there
    // (or not one that says what it is); -1 its log could not be written.
    int ProbeMagnetic(CMagExp& exp, const std::string& port, int ordinal);
    std::vector<std::string> UsedDevices() const;
    int Count(bool magnetic) const;

    CExpList& list_;
    const std::string configDir_;
    // Filled by Scan and ProbeMagnetic and returned by Run; textId stays 0 unless nothing
    // answered.
    CDiscovery found_;
    // Ports that ProbeMagnetic passed over (ProbePort gave -3), kept to explain a scan in which
    // nothing answered.
    std::vector<CFrameComProc::CSkippedPort> skipped_;
    // Copied from the first magnetic experiment so that a log failure can name the folder.
    std::string logDir_;
};

// A list without a magnetic experiment gives an empty CDiscovery, since Scan probes through that
// experiment. The remembered instruments take their ports first, so Scan's UsedDevices skips those
// ports.
CDiscovery CStartupConnection::Run() {
    if (list_.Magnetic() == nullptr) return {};
    logDir_ = list_.Magnetic()->logDir;
    // With an empty configDir nothing is reconnected; otherwise the overhead family is tried only
    // after the magnetic family succeeds, through the short-circuit ||.
    if (!configDir_.empty() &&
        (!Reconnect<CMagExp>(true, kMagLog) || !Reconnect<COhSExp>(false, kOhsLog)))
        return {kNoLogText, QString::fromStdString(logDir_), {}};
    if (!Scan()) return {kNoLogText, QString::fromStdString(logDir_), {}};
    // Any magnetic experiment with an open port counts as an answer, whether it was remembered or
    // found by Scan; e.g. one stirrer reconnected and no port answering in the scan still leaves
    // textId at 0.
    bool anyMagnetic = false;
    for (int i = 0; i < list_.Count(); ++i)
        anyMagnetic |= IsMagnetic(list_, i) && ChannelAt<CFrameComProc>(list_, i).IsPortOpen();
    // The operator is told only when no magnetic stirrer is open and no port answered without
    // naming itself. The detail carries hints built from the skipped ports and from whether a
    // ModemManager process is running.
    if (!anyMagnetic && found_.unidentified.empty()) {
        found_.textId = kNoAnswerText;
        found_.detail = SkippedPortHints(skipped_, IsProcessRunning("ModemManager"));
    }
    return found_;
}

// Walks the family's remembered choices in order. Choice 0 always goes into the family's first
// experiment (index 0 for magnetic, 1 for overhead), even without a port, so its name and model
// are kept; later choices without a port are skipped. Each later choice gets a clone of the first
// experiment with its own settings section. Returns false only when a log could not be written.
template <class Exp>
bool CStartupConnection::Reconnect(bool magnetic, const char* logBase) {
    const std::vector<CInstrumentChoice> choices = ReadInstrumentChoices(configDir_, magnetic);
    const int first = magnetic ? 0 : 1;
    for (int ordinal = 0; ordinal < static_cast<int>(choices.size()); ++ordinal) {
        const CInstrumentChoice& choice = choices[ordinal];
        if (ordinal > 0 && choice.port.empty()) continue;
        if (ordinal == 0) {
            if (!Reconnected(ChannelAt<Exp>(list_, first), choice, InstrumentLogName(logBase, 0)))
                return false;
            continue;
        }
        // NewLike clones the family's first experiment; the clone joins the list only after
        // Reconnected has succeeded.
        std::unique_ptr<CExpBase> added = list_.NewLike(first);
        // It keeps its own section, whatever was forgotten before it.
        dynamic_cast<Exp&>(*added).settingsPlace = ordinal;
        if (!Reconnected(dynamic_cast<Exp&>(*added), choice,
                         InstrumentLogName(logBase, Count(magnetic))))
            return false;
        // A negative Add result stops the remaining choices without failing the start-up; the
        // clone is then dropped with its unique_ptr.
        if (list_.Add(std::move(added)) < 0) break;
    }
    return true;
}

// A remembered instrument that does not answer keeps its place, its name and its port.
template <class Exp>
bool CStartupConnection::Reconnected(Exp& exp, const CInstrumentChoice& choice,
                                     const std::string& logName) {
    // Name and model are set before any connection is tried, the model only when one was
    // remembered (not negative), so both survive a port that does not answer.
    exp.instrumentName = choice.name;
    if (choice.model >= 0) exp.modelIndex = choice.model;
    // No remembered port means there is nothing to connect; this is not a failure.
    if (choice.port.empty()) return true;
    const int result = ConnectInstrument(exp, exp, choice.port, logName);
    // kLinkNoLog is the only result that aborts start-up. Every other failure still sets the port
    // name, so the experiment keeps its port.
    if (result == kLinkNoLog) return false;
    if (result != kLinkConnected) {
        exp.SetPortName(choice.port);
        return true;
    }
    // After connecting, a magnetic stirrer is asked for its model; when identification fails or
    // gives no model, the remembered model is written back, which may itself be negative.
    if constexpr (std::is_same_v<Exp, CMagExp>) {
        if (exp.IdentifyModel() != 0 || exp.modelIndex < 0) exp.modelIndex = choice.model;
    }
    return true;
}

// Every experiment is read as a CFrameComProc; ports are compared through SerialDeviceOf, the same
// mapping Scan applies to each listed port.
std::vector<std::string> CStartupConnection::UsedDevices() const {
    std::vector<std::string> used;
    for (int i = 0; i < list_.Count(); ++i) {
        const auto& channel = ChannelAt<const CFrameComProc>(list_, i);
        if (!channel.portName.empty()) used.push_back(SerialDeviceOf(channel.portName));
    }
    return used;
}

// Counts the experiments of one family through IsMagnetic; the count serves as the next log
// ordinal.
int CStartupConnection::Count(bool magnetic) const {
    int count = 0;
    for (int i = 0; i < list_.Count(); ++i)
        count += IsMagnetic(list_, i) == magnetic ? 1 : 0;
    return count;
}

// Probes each listed port that no experiment holds and stops at kMaxInstruments. While the first
// magnetic experiment has no port, probes use it directly; after that, each probe uses a fresh
// clone of experiment 0, which is added only when a stirrer identified itself. Returns false when
// a log could not be written.
bool CStartupConnection::Scan() {
    CMagExp& first = *list_.Magnetic();
    // When the first experiment has a listPorts hook, it replaces the system's port list.
    const std::vector<std::string> ports = first.listPorts ? first.listPorts() : ListSerialPorts();
    // Taken once before the loop, so it holds only the ports named before the scan began.
    const std::vector<std::string> used = UsedDevices();
    for (const std::string& port : ports) {
        if (std::find(used.begin(), used.end(), SerialDeviceOf(port)) != used.end()) continue;
        if (list_.Count() >= CExpList::kMaxInstruments) break;
        const bool firstFree = first.portName.empty();
        std::unique_ptr<CExpBase> added = firstFree ? nullptr : list_.NewLike(0);
        CMagExp& exp = firstFree ? first : dynamic_cast<CMagExp&>(*added);
        // The first experiment logs as ordinal 0; a clone logs under the current magnetic count,
        // e.g. 1 when only the first is in the list.
        const int result = ProbeMagnetic(exp, port, firstFree ? 0 : Count(true));
        if (result < 0) return false;
        if (result == 1 && added) list_.Add(std::move(added));
        // Clearing the first experiment's port name keeps firstFree true, so the next port is
        // probed with it too.
        if (result == 0 && firstFree) first.SetPortName(std::string());
    }
    return true;
}

// Maps ProbePort's codes: 0 is an answer, -2 a log failure, and -3 a port passed over, whose
// CSkippedPort records are copied into skipped_. Any other code means nothing is there.
int CStartupConnection::ProbeMagnetic(CMagExp& exp, const std::string& port, int ordinal) {
    switch (exp.ProbePort(port, true)) {
        case 0:
            break;
        case -2:
            return -1;
        case -3:
            skipped_.insert(skipped_.end(), exp.skippedPorts.begin(), exp.skippedPorts.end());
            return 0;
        default:
            return 0;
    }
    // An overhead stirrer answers the handshake too: only a stirrer that names its model is
    // taken for a magnetic one.
    if (exp.IdentifyModel() != 0 || exp.modelIndex < 0) {
        // The port is closed again but recorded as unidentified, which keeps Run from reporting
        // that nothing answered.
        exp.ClosePort();
        found_.unidentified.push_back(port);
        return 0;
    }
    // The log is opened only once the model is known; if it cannot be opened, the port is closed
    // and the scan aborts.
    if (exp.OpenLog(InstrumentLogName(kMagLog, ordinal)) != 0) {
        exp.ClosePort();
        return -1;
    }
    return 1;
}

}  // namespace

// A fresh helper for each call, so nothing found in one start-up carries into another.
CDiscovery ConnectInstruments(CExpList& experiments, const std::string& configDir) {
    return CStartupConnection(experiments, configDir).Run();
}

// kNoLogText shows its text with the log folder on its own line and refuses the main window. Any
// other nonzero text is shown with its detail and the closing check text, and the window still
// opens.
bool ReportDiscovery(const CDiscovery& found) {
    if (found.textId == kNoLogText) {
        CMyTipDlg::ShowNotice(LangText(kNoLogText) + '\n' + found.detail);
        return false;
    }
    if (found.textId != 0) {
        CMyTipDlg::ShowNotice(LangText(found.textId) + found.detail + LangText(kTextCheckEnd));
    }
    return true;
}

bool ConnectAtStartup(CExpList& experiments, const std::string& configDir) {
    return ReportDiscovery(ConnectInstruments(experiments, configDir));
}

}  // namespace quorvel
