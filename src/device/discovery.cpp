/*
 * Finds the instrument's port by opening either every listed port or one named port and sending
 * the handshake. Probing traffic goes to a plain-named HandShake log. Connect then moves the
 * answering port, which stays open, to a time-stamped log under the caller's name.
 */
#include "device/frame_com_proc.h"

#include "device/mag_commands.h"
#include "platform/serial_port_list.h"

namespace quorvel {

namespace {

const char kHandShakeLog[] = "HandShake";

// Probing logs under a plain name; every way out of a probe restores stamped names.
class CPlainLogScope {
public:
    explicit CPlainLogScope(CComBase& channel) : channel_(channel) { channel_.stampedLog = 0; }
    ~CPlainLogScope() { channel_.stampedLog = 1; }
    CPlainLogScope(const CPlainLogScope&) = delete;
    CPlainLogScope& operator=(const CPlainLogScope&) = delete;

private:
    CComBase& channel_;
};

}  // namespace

int CFrameComProc::Handshake() {
    const CCommandRule rule = BaseRule(CMD_HANDSHAKE);
    std::vector<uint8_t> reply;
    // No value bytes: the handshake frame carries only its code.
    const int rc = Transact(rule, 0, 0, &reply);
    if (rc != 0) return rc;
    // A reply that passes the frame check but has a nonzero status byte gives -4.
    return IsAcknowledge(reply) ? 0 : -4;
}

int CFrameComProc::Connect(const std::string& logName, const std::string& name) {
    if (logName.empty()) return -1;
    const int found = name.empty() ? ScanPorts() : ProbePort(name, true);
    // Without its log folder no port was tried: that is no silent instrument.
    if (found == -2) return -3;
    if (found != 0) return -2;
    // The plain-name scope has ended, so this opens a stamped log; it also closes HandShake.log.
    return OpenLog(logName) == 0 ? 0 : -3;
}

int CFrameComProc::ScanPorts() {
    skippedPorts.clear();
    const std::vector<std::string> ports = listPorts ? listPorts() : ListSerialPorts();
    CPlainLogScope plain(*this);
    if (OpenLog(kHandShakeLog) != 0) return -2;
    for (const auto& candidate : ports) {
        SetPortName(candidate);
        if (OpenPort() != 0) {
            skippedPorts.push_back({candidate, LastOpenError()});
            continue;
        }
        if (Handshake() == 0) return 0;
        // ReleasePort rather than ClosePort, so the handshake log stays open for the next
        // candidate.
        ReleasePort();
    }
    // When no candidate answered, this closes the handshake log too.
    ClosePort();
    return -3;
}

int CFrameComProc::ProbePort(const std::string& name, bool keepOpen) {
    skippedPorts.clear();
    if (name.empty()) return -1;
    CPlainLogScope plain(*this);
    if (OpenLog(kHandShakeLog) != 0) return -2;
    SetPortName(name);
    if (OpenPort() != 0) {
        skippedPorts.push_back({name, LastOpenError()});
        ClosePort();
        return -3;
    }
    if (Handshake() != 0) {
        ClosePort();
        return -4;
    }
    if (!keepOpen) ClosePort();
    return 0;
}

}  // namespace quorvel
