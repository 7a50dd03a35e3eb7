// The overhead panel's connection strip on simulated stirrers: connecting on the chosen
// port, remembering it, refusing to disconnect during a run, and saying why a port failed.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/experiment/instrument_link.h"
#include "engine/experiment/ohs_exp.h"
#include "panels/ohs_panel_rig.h"
#include "panels/port_failure_texts.h"
#include "platform/running_process.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;
using Panel = COverheadCtrlDlg;

// The one request code the rig's stirrer is expected to receive when the link is made, and the
// code the no-answer case attaches its fault to.
constexpr uint8_t kHandshake = 0xA0;

// Dereferences the lookup without a check, so id must name a CMyCb that the panel shows.
CMyCb& Selector(const COhsPanelRig& p, int id) {
    return *p.Find<CMyCb>(id);
}

// The names of the files in a folder that start with prefix.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    // A missing folder gives an empty list, where a directory_iterator would throw.
    if (!fs::exists(dir)) return names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 matches only at the start, so with prefix "OhS_" a name
        // "OhS_a.log" is kept and "x_OhS_a.log" is not.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

TEST(OhsLink, ConnectsOnTheChosenPortOnlyAndRemembersPortAndModel) {
    COhsPanelRig p(3);
    // A second stirrer on its own port, offered first, so a panel that probed every port would
    // leave request codes in this stirrer's transcript.
    sim::CSimDevice other(std::make_unique<sim::COhsSimModel>(3), {});
    ASSERT_EQ(other.Start(), 0);
    const std::string port = p.rig.device.PortPath();
    const std::string magnetic = "[MagnetStir]\r\nMS_SetSpeed=400\r\n";
    p.dir.Write("SoftParameter.ini", magnetic);
    // The other port is item 0, so selecting item 1 below picks the rig's stirrer.
    p.OpenToConnect({other.PortPath(), port});
    const COhSExp& exp = p.rig.exp;

    EXPECT_EQ(
        Selector(p, Panel::kPortSelector).Items(),
        (QStringList{QString::fromStdString(other.PortPath()), QString::fromStdString(port)}));
    // Mode 1 is the unconnected strip and mode 2 the connected one, as the checks after the click
    // show.
    EXPECT_EQ(p.Mode(Panel::kLinkButton), 1);
    EXPECT_EQ(p.Find(Panel::kLinkButton)->accessibleName(), Text(272));
    EXPECT_EQ(p.Find(Panel::kPortSelector)->accessibleName(), Text(13));
    EXPECT_FALSE(p.Enabled(Panel::kSpeedRun)) << "nothing to run on yet";

    Selector(p, Panel::kPortSelector).SelectItem(1);
    p.Click(Panel::kLinkButton);
    ASSERT_TRUE(exp.IsPortOpen()) << p.LastBox().toStdString();
    EXPECT_TRUE(p.tips.shown.empty());
    EXPECT_EQ(exp.portName, port);
    EXPECT_EQ(p.Mode(Panel::kLinkButton), 2);
    EXPECT_EQ(p.Find(Panel::kLinkButton)->accessibleName(), Text(273));
    EXPECT_FALSE(p.Enabled(Panel::kPortSelector));
    EXPECT_TRUE(p.Enabled(Panel::kSpeedRun));
    EXPECT_TRUE(other.Transcript().RequestCodes().empty()) << "only the chosen port is probed";
    EXPECT_EQ(p.rig.Codes(), std::vector<uint8_t>{kHandshake});
    const std::vector<std::string> logs = FilesStartingWith(exp.logDir, "OhS_");
    ASSERT_EQ(logs.size(), 1u);

    // Reads back what the rig's Remember hook wrote through the strip's change callback.
    CInstrumentChoice remembered = p.Remembered();
    EXPECT_EQ(remembered.port, port);
    EXPECT_EQ(remembered.model, 3);
    // A model change alone also reaches the hook, since the remembered model follows it while the
    // port stays the same.
    p.ChooseModel(5);
    EXPECT_EQ(p.Remembered().model, 5);
    p.ChooseModel(3);
    EXPECT_EQ(p.dir.Read("SoftParameter.ini").substr(0, magnetic.size()), magnetic);

    // While stirring, the strip is locked and a disconnect is refused.
    Selector(p, Panel::kLevelSelector).SelectItem(0);
    p.Type(Panel::kSpeedField, QStringLiteral("300"));
    p.Click(Panel::kSpeedRun);
    ASSERT_TRUE(p.WaitFor([&] { return p.Instrument().stirOn; })) << p.LastBox().toStdString();
    EXPECT_FALSE(p.Enabled(Panel::kLinkButton));
    EXPECT_FALSE(p.Enabled(Panel::kPortSelector));
    // Called directly because the link button is disabled while stirring; it returns kLinkBusy,
    // shows text 277, and the port and motor stay as they were.
    EXPECT_EQ(p.panel->ToggleLink(), kLinkBusy);
    EXPECT_EQ(p.LastBox(), Text(277));
    EXPECT_TRUE(exp.IsPortOpen());
    EXPECT_TRUE(p.Instrument().stirOn);
    p.Click(Panel::kSpeedRun);
    EXPECT_FALSE(p.Instrument().stirOn);
    EXPECT_TRUE(p.Enabled(Panel::kLinkButton));
    // logDir ends in '/' from OpenToConnect, so appending the file name forms its path.
    EXPECT_NE(ReadWholeFile(exp.logDir + logs[0]).find("Send"), std::string::npos)
        << "the run's frames are in the stirrer's own log";

    p.Click(Panel::kLinkButton);
    EXPECT_FALSE(exp.IsPortOpen());
    EXPECT_EQ(p.Mode(Panel::kLinkButton), 1);
    EXPECT_FALSE(p.Enabled(Panel::kSpeedRun));
    EXPECT_TRUE(p.Enabled(Panel::kPortSelector));
    remembered = p.Remembered();
    EXPECT_EQ(remembered.port, "") << "a disconnected stirrer is not reconnected at start";
    EXPECT_EQ(remembered.model, 3);
}

TEST(OhsLink, AFailedConnectionSaysWhyAndLeavesThePanelUnconnected) {
    // Read once before the cases, because the in-use case adds hint texts 58 and 241 only when
    // this process runs.
    const bool modemManager = IsProcessRunning("ModemManager");
    struct Case {
        const char* what;
        // Prepares the rig and gives the port to offer (none when empty).
        std::function<std::string(COhsPanelRig&)> prepare;
        std::function<QString(COhsPanelRig&, const std::string& port)> text;
        bool logFolderIsAFile = false;
    };
    // Shared by all cases and closed at the end of every iteration, including cases that never
    // opened it.
    CComBase holder;  // another program's hold on a port
    const Case cases[] = {
        {"no port offered", [](COhsPanelRig&) { return std::string(); },
         [](COhsPanelRig&, const std::string&) { return Text(278); }},
        {"no answer",
         [](COhsPanelRig& p) {
             p.rig.device.Faults().Add(kHandshake, {sim::FaultKind::kNoReply, 0, -1, 0});
             return p.rig.device.PortPath();
         },
         [](COhsPanelRig&, const std::string& port) { return Format(274, {port}); }},
        {"in use by another program",
         [&holder](COhsPanelRig& p) {
             // The rig's own hold is released first so that holder can take the port; OpenPort
             // returning 0 is expected to mean it opened.
             p.rig.exp.ClosePort();
             holder.SetPortName(p.rig.device.PortPath());
             EXPECT_EQ(holder.OpenPort(), 0);
             return p.rig.device.PortPath();
         },
         [modemManager](COhsPanelRig&, const std::string& port) {
             return Format(275, {port}) + (modemManager ? Text(58) + Text(241) : QString());
         }},
        {"no such device", [](COhsPanelRig& p) { return p.dir.Dir() + "ttyGone0"; },
         [](COhsPanelRig&, const std::string& port) {
             return Format(276, {port, std::string(std::strerror(ENOENT))});
         }},
        {"not a serial device",
         [](COhsPanelRig& p) {
             // An ordinary file opens but is not a terminal, so the failure reason is ENOTTY.
             p.dir.Write("plain", "x");
             return p.dir.Dir() + "plain";
         },
         [](COhsPanelRig&, const std::string& port) {
             return Format(276, {port, std::string(std::strerror(ENOTTY))});
         }},
        {"no log folder", [](COhsPanelRig& p) { return p.rig.device.PortPath(); },
         [](COhsPanelRig& p, const std::string&) {
             return Text(279) + '\n' + QString::fromStdString(p.rig.exp.logDir);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COhsPanelRig p(3);
        const std::string port = c.prepare(p);
        // An empty port means the strip is offered no ports at all.
        p.OpenToConnect(port.empty() ? std::vector<std::string>{} : std::vector{port});
        // Applied after OpenToConnect, which would otherwise reset logDir to the rig's "log/"
        // folder; the trailing slash makes the file a parent folder.
        if (c.logFolderIsAFile) {
            p.dir.Write("not-a-folder", "");
            p.rig.exp.logDir = p.dir.Dir() + "not-a-folder/";
        }
        p.Click(Panel::kLinkButton);
        ASSERT_EQ(p.tips.shown.size(), 1u);
        EXPECT_EQ(p.tips.shown[0].form, CMyTipDlg::kError);
        // Every failure text ends with text 59, after the case's own text.
        EXPECT_EQ(p.LastBox(), c.text(p, port) + Text(59));
        EXPECT_FALSE(p.rig.exp.IsPortOpen());
        EXPECT_EQ(p.Mode(Panel::kLinkButton), 1);
        EXPECT_FALSE(p.Enabled(Panel::kSpeedRun));
        EXPECT_EQ(p.Remembered().port, "") << "a failed port is not remembered";
        holder.ClosePort();
    }
}

// Tests run as root, which no port refuses, so the permission case is read from the texts
// the panel shows for what the probe noted.
TEST(OhsLink, PermissionAndBusyPortsAddTheHintsTheStartupScanGives) {
    // The language is process-wide, so it is fixed before the texts are compared.
    CLanguageInfo::GetInstance()->language = 1;
    const std::string port = "ttyUSB0";
    // The final argument plays the part of modemManager in the case table above: EACCES with it
    // false gives the errno text plus hints 58 and 240.
    EXPECT_EQ(LinkFailureText(kLinkNotOpened, port, {{port, EACCES}}, "", false),
              Format(276, {port, std::string(std::strerror(EACCES))}) + Text(58) + Text(240));
    // EBUSY with it true gives the same text as the in-use case while that process runs: text 275
    // plus hints 58 and 241.
    EXPECT_EQ(LinkFailureText(kLinkNotOpened, port, {{port, EBUSY}}, "", true),
              Format(275, {port}) + Text(58) + Text(241));
}

}  // namespace
}  // namespace quorvel::test
