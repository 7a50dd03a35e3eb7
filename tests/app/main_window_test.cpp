/*
 * Tests the main window from end to end with simulated instruments: state codes sent down the
 * window chain, pages and tabs, language changes, the size toggle and the dragging band, every way
 * of closing, the About page, Escape handling and what a screen reader reads. The fixtures build
 * on one another: MainWindow gives a window with its own folder and a recording tip presenter,
 * TwoInstruments adds a magnetic and an overhead simulator, and ThreeInstruments a second magnetic
 * one. Remote-control checks run only when the build defines QUORVEL_REMOTE_SERVE and talk to the
 * station's lock service over gRPC with TLS. The notification check uses a private D-Bus session
 * bus when its daemon can be run.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "app/about_dlg.h"
#include "app/quorvel_app.h"
#include "app/quorvel_dlg.h"
#include "app/startup_connection.h"
#include "engine/control/alarm_settings.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/journal/journal_folder.h"
#include "language/language_info.h"
#include "mag_sim_model.h"
#include "ohs_sim_model.h"
#include "panels/ohs_ctrl_dlg.h"
#include "panels/remote_indicator.h"
#include "panels/set_dlg.h"
#include "panels/station_instruments.h"
#include "panels/work_dlg.h"
#include "platform/instrument_choices.h"
#include "platform/lang_set.h"
#include "platform/remembered_settings.h"
#include "platform/station_settings.h"
#include "platform/unique_fd.h"
#include "sim_device.h"
#include "support/fake_notifications.h"
#include "support/private_bus.h"
#include "support/recording_presenters.h"
#include "support/temp_dir.h"
#include "widgets/lang_text.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_run_stop_bt.h"
#include "widgets/my_tip_dlg.h"
#include "widgets/ui_scale.h"
#include "widgets/window_id.h"

#ifdef QUORVEL_REMOTE_SERVE
#include <grpcpp/grpcpp.h>

#include "LockController.grpc.pb.h"
#endif

namespace quorvel {
namespace {

// Window ids of the stirring and heating run buttons, found and clicked by number.
constexpr int kSpeedRun = 2240;
constexpr int kHeatRun = 2241;

// The main window on a 1920 x 1030 work area, its boxes answered by a recording presenter
// and its files in a folder of the test's own.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The language object is the shared instance, so TearDown sets the language back for later
        // tests.
        app.LangInfo = CLanguageInfo::GetInstance();
        // Language 1 is the one the tests read as English; the selector's index follows it.
        app.LangInfo->language = 1;
        app.ProgDir = dir.Dir();
        app.Places.configDir = dir.Dir();
        app.Places.logDir = dir.Dir() + "log/";
        // The font and layout globals are process-wide and the size and language tests change
        // them, so each test starts from the design grid at scale 1.
        g_FontFace = QStringLiteral("Arial");
        g_WorkArea = QRect(0, 0, 1920, 1030);
        g_ScaleX = g_ScaleY = g_ScaleXY = 1.0;
    }
    void TearDown() override {
        // The window goes first, while the app, the devices and the presenter it uses still exist
        // and before the language is set back.
        window.reset();
        app.LangInfo->language = 1;
    }

    void Open() {
        // Each Open builds a fresh window over the fixture's app.
        window = std::make_unique<CQuorvelDlg>(app);
        window->show();
        // Waiting for exposure lets geometry and visibility checks see the window as shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    template <class T = QWidget>
    T* Find(int id) const {
        // Searches every descendant of the window; the first control of the type with the id wins.
        return FindById<T>(window.get(), id);
    }
    // A left click at the centre of the control found by id.
    void Click(int id) { QTest::mouseClick(Find(id), Qt::LeftButton); }
    // Only what the overhead panel shares with its stand-in is read.
    COverheadCtrlDlg& OhsPanel() { return window->WorkPage().OhsPage().HostedPanel(); }
    CMagCtrlDlg& MagPanel() { return window->WorkPage().MagPage().HostedPanel(); }
    // Gives an empty string when no box was shown, so it can go straight into failure messages.
    QString LastBox() const { return tips.shown.empty() ? QString() : tips.shown.back().text; }

    // Members are destroyed in reverse order: the window first, then the presenter scope restores
    // the previous presenter, and the folder goes last.
    test::CTempDir dir;
    CQuorvelApp app;
    test::CRecordingTipPresenter tips;
    // Declared after tips so the recorder exists before the scope puts it in place.
    CTipPresenterScope tipScope{tips};
    std::unique_ptr<CQuorvelDlg> window;
};

TEST_F(MainWindow, StateCodesTravelDownToBothPanelsAndRepeatsGoNoFurther) {
    Open();
    struct Step {
        int code;
        int result;  // of the main window
    };
    // A new code returns 0 from the main window and a repeat returns 1; the change from 8 to 0
    // returns 2. Both panels take the code in every step.
    const Step steps[] = {{7, 0}, {7, 1}, {8, 0}, {8, 1}, {0, 2}, {0, 1}, {9, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        EXPECT_EQ(window->SetEditMode(step.code, true), step.result);
        EXPECT_EQ(OhsPanel().CurrentCode(), step.code);
        EXPECT_EQ(MagPanel().CurrentCode(), step.code);
    }
    // Each window of the chain keeps a repeat to itself: the panels, set to a marker behind
    // the chain's back, keep it.
    const std::pair<const char*, CEditModeAbs*> chain[] = {
        {"main window", window.get()},
        {"work page", &window->WorkPage()},
        {"magnetic page", &window->WorkPage().MagPage()},
        {"overhead page", &window->WorkPage().OhsPage()}};
    // Every link is given 9, which the last step already set, and must stop it there.
    for (const auto& [name, link] : chain) {
        SCOPED_TRACE(name);
        // Setting the panels to 6 directly, without the chain, makes a marker that only a code
        // passing down would overwrite.
        MagPanel().SetEditMode(6, false);
        OhsPanel().SetEditMode(6, false);
        EXPECT_EQ(link->SetEditMode(9, true), 1);
        EXPECT_EQ(MagPanel().CurrentCode(), 6);
        EXPECT_EQ(OhsPanel().CurrentCode(), 6);
    }
    // The settings page is not part of that chain: it sees 9 as new once and as a repeat after.
    EXPECT_EQ(window->SetPage().SetEditMode(9, true), 0);
    EXPECT_EQ(window->SetPage().SetEditMode(9, true), 1);
}

// The caption is never cut and the selector follows it, in either language and size.
TEST_F(MainWindow, TheLanguagePageFitsItsCaptionInEitherLanguageAndSize) {
    Open();
    Click(CQuorvelDlg::kSetPageButton);
    // The language selector exists only once the settings page was shown.
    auto* selector = Find<CMyCb>(CSetDlg::kLanguageSelector);
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->isVisible());
    EXPECT_EQ(selector->Items(), (QStringList{LangText(139), LangText(140)}));
    // Index 1 is selected, matching the language set in SetUp.
    EXPECT_EQ(selector->SelectedIndex(), 1);
    // The second pass toggles once to the reduced size and stays there for both languages.
    for (const bool reduced : {false, true}) {
        if (reduced) window->ToggleSize();
        for (const int language : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "language " << language << " reduced " << reduced);
            app.LangInfo->language = language;
            // RefreshTexts lays the page out again for the language just set.
            window->RefreshTexts();
            const CSetDlg& page = window->SetPage();
            const QRect caption = page.CaptionRect();
            // The caption's text width in the page's font is the least room it needs.
            const int textWidth = QFontMetrics(page.Font()).horizontalAdvance(LangText(138));
            EXPECT_GE(caption.left(), 0);
            EXPECT_GE(caption.width(), textWidth);
            EXPECT_GT(selector->x(), caption.right());
            EXPECT_LE(selector->geometry().right(), page.width());
            // Each item fits beside the arrow, which takes three quarters of the height.
            const CEdLook& look = selector->Look();
            // For example, a selector 200 wide and 40 high with insets of 5 on each side leaves
            // 200 - 10 - 30 = 160 for the text.
            const int room =
                selector->width() - look.insetLeft - look.insetRight - selector->height() * 3 / 4;
            for (const QString& item : selector->Items()) {
                EXPECT_LE(QFontMetrics(selector->Font()).horizontalAdvance(item), room)
                    << item.toStdString();
            }
        }
    }
}

TEST_F(MainWindow, ChoosingALanguageStoresItAndRelabelsEveryWindow) {
    Open();
    Click(CQuorvelDlg::kSetPageButton);
    auto* selector = Find<CMyCb>(CSetDlg::kLanguageSelector);
    selector->SelectItem(0, false);  // as choosing the row does: 7054 with tag 3
    // The test waits for the change instead of checking right after the call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.LangInfo->IsChinese(); }));
    int32_t stored = -1;
    // The stored choice is read back from the test's folder; 0 is the one just chosen.
    EXPECT_EQ(ReadLangSet(dir.Dir(), 1033, &stored), 0);
    EXPECT_EQ(stored, 0);
    // The Chinese choice also switches the process font face, which the overhead panel's font
    // follows.
    EXPECT_EQ(g_FontFace, QStringLiteral("黑体"));
    EXPECT_EQ(Find<CMyBt>(CQuorvelDlg::kWorkPageButton)->Text(), QString("实验"));
    EXPECT_EQ(Find<CMyBt>(CQuorvelDlg::kAboutButton)->Text(), LangText(62));
    // The run button's accessible name is relabelled too, not only visible texts.
    EXPECT_EQ(Find(kSpeedRun)->accessibleName(), LangText(71));
    EXPECT_EQ(selector->Items(), (QStringList{LangText(139), LangText(140)}));
    EXPECT_EQ(selector->SelectedIndex(), 0);
    EXPECT_EQ(OhsPanel().Font().family(), QStringLiteral("黑体"));
    EXPECT_EQ(Find<CMyBt>(CQuorvelDlg::kOhsTabButton)->Text(), QString("顶置搅拌器"));
    EXPECT_EQ(FindById<QWidget>(&OhsPanel(), COverheadCtrlDlg::kLinkButton)->accessibleName(),
              QString("连接"));
    // The title is text 63 followed by the version suffix.
    EXPECT_EQ(window->windowTitle(), LangText(63) + "V2.0.0");

    // Choosing English again brings the English font face and texts back.
    selector->SelectItem(1, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.LangInfo->IsEnglish(); }));
    EXPECT_EQ(g_FontFace, QStringLiteral("Arial"));
    EXPECT_EQ(Find<CMyBt>(CQuorvelDlg::kWorkPageButton)->Text(), QString("Experiment"));
    EXPECT_EQ(Find(kSpeedRun)->accessibleName(), QString("Start stirring"));
}

TEST_F(MainWindow, PageButtonsShowTheirPageAndTheShownPagesButtonDoesNothing) {
    Open();
    struct Case {
        int button;
        int page;
    };
    // Pages are numbered 1 to 3; the repeated clicks on a shown page's button must leave that page
    // as it is.
    const Case cases[] = {{CQuorvelDlg::kWorkPageButton, 1}, {CQuorvelDlg::kSetPageButton, 2},
                          {CQuorvelDlg::kSetPageButton, 2},  {CQuorvelDlg::kAboutButton, 3},
                          {CQuorvelDlg::kWorkPageButton, 1}, {CQuorvelDlg::kWorkPageButton, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_EQ(window->CurrentPage(), c.page);
        // Exactly one page is visible after each click.
        EXPECT_EQ(window->WorkPage().isVisible(), c.page == 1);
        EXPECT_EQ(window->SetPage().isVisible(), c.page == 2);
        EXPECT_EQ(window->AboutPage().isVisible(), c.page == 3);
    }
}

TEST_F(MainWindow, TheInstrumentTabsShowOnePageAtATimeAndOnlyOnTheWorkPage) {
    Open();
    CWorkDlg& work = window->WorkPage();
    // The tab buttons belong to the main window, not to the work page.
    auto* magTab = Find<CMyBt>(CQuorvelDlg::kMagTabButton);
    auto* ohsTab = Find<CMyBt>(CQuorvelDlg::kOhsTabButton);
    EXPECT_EQ(magTab->accessibleName(), QString("Magnetic stirrer"));
    EXPECT_EQ(ohsTab->accessibleName(), QString("Overhead stirrer"));
    // The overhead panel is made and laid out before its tab is first pressed.
    EXPECT_TRUE(work.OhsPage().HostedPanel().IsInitialized());
    EXPECT_EQ(work.OhsPage().HostedPanel().size(), work.size());
    // The two tabs start with different normal fills, marking which page is shown.
    const QRgb shownFill = magTab->Look().fill[CMyBt::kNormal];
    const QRgb hiddenFill = ohsTab->Look().fill[CMyBt::kNormal];
    EXPECT_NE(shownFill, hiddenFill) << "the shown page's tab looks pressed";

    struct Step {
        int button;
        bool tabsShown;
        int instrument;
    };
    // Pressing the shown tab again changes nothing; the settings page hides both tabs, and the
    // work page shows them again with the instrument chosen before.
    const Step steps[] = {{CQuorvelDlg::kMagTabButton, true, CWorkDlg::kMagnetic},
                          {CQuorvelDlg::kOhsTabButton, true, CWorkDlg::kOverhead},
                          {CQuorvelDlg::kOhsTabButton, true, CWorkDlg::kOverhead},
                          {CQuorvelDlg::kSetPageButton, false, CWorkDlg::kOverhead},
                          {CQuorvelDlg::kWorkPageButton, true, CWorkDlg::kOverhead},
                          {CQuorvelDlg::kMagTabButton, true, CWorkDlg::kMagnetic}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        Click(step.button);
        EXPECT_EQ(magTab->isVisible(), step.tabsShown);
        EXPECT_EQ(ohsTab->isVisible(), step.tabsShown);
        EXPECT_EQ(work.ShownInstrument(), step.instrument);
        const bool magnetic = step.instrument == CWorkDlg::kMagnetic;
        EXPECT_EQ(work.MagPage().isVisible(), step.tabsShown && magnetic);
        EXPECT_EQ(work.OhsPage().isVisible(), step.tabsShown && !magnetic);
        // The fills swap so the shown instrument's tab always has the fill the magnetic tab
        // started with.
        EXPECT_EQ(magTab->Look().fill[CMyBt::kNormal], magnetic ? shownFill : hiddenFill);
        EXPECT_EQ(ohsTab->Look().fill[CMyBt::kNormal], magnetic ? hiddenFill : shownFill);
    }
}

TEST_F(MainWindow, TheSizeToggleGoesBetweenTheWorkAreaAndItsReducedSize) {
    Open();
    // A point in the top band, where a double click toggles the size and a press can drag.
    const QPoint onBand(900, 30);
    struct Case {
        const char* how;
        QRect geometry;
        double scaleX;
    };
    // 0.88 of 1920 x 1030 is 1689 x 906, centred.
    const QRect reduced((1920 - 1689) / 2, (1030 - 906) / 2, 1689, 906);
    // Each step toggles: reduced lies at ((1920 - 1689) / 2, (1030 - 906) / 2) = (115, 62) with a
    // scale of about 0.8797, then back to the full 1920 x 1030.
    const Case cases[] = {{"button", reduced, 1689 / 1920.0},
                          {"button", QRect(0, 0, 1920, 1030), 1.0},
                          {"double click", reduced, 1689 / 1920.0},
                          {"double click", QRect(0, 0, 1920, 1030), 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // how is a plain character pointer, so it is compared as a string.
        if (std::string(c.how) == "button") {
            Click(CQuorvelDlg::kSizeButton);
        } else {
            QTest::mouseDClick(window.get(), Qt::LeftButton, {}, onBand);
        }
        EXPECT_EQ(window->geometry(), c.geometry);
        EXPECT_DOUBLE_EQ(g_ScaleX, c.scaleX);
        // The vertical factor follows the window height: 906 / 1030 is about 0.8796.
        EXPECT_DOUBLE_EQ(g_ScaleY, c.geometry.height() / 1030.0);
        EXPECT_DOUBLE_EQ(g_ScaleXY, 0.5 * g_ScaleX + 0.5 * g_ScaleY);
        // Both panel fonts are scaled: 18 at full size, and 18 times about 0.8797, truncated to
        // 15, reduced.
        EXPECT_EQ(MagPanel().Font().pixelSize(), ScaleXY(18));
        EXPECT_EQ(OhsPanel().Font().pixelSize(), ScaleXY(18));
        // The work page fills the window less 2 in width and less the scaled band and 1 in height:
        // 1918 x 957 at full size, 1687 x 842 reduced where ScaleY(72) is 63.
        EXPECT_EQ(window->WorkPage().size(),
                  QSize(c.geometry.width() - 2, c.geometry.height() - ScaleY(72) - 1));
    }
    // A double click below the band changes nothing.
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, QPoint(900, 80 + 900));
    // Below the band the double click leaves the full size from the last case unchanged.
    EXPECT_EQ(window->SizeFactor(), 1.0);
}

TEST_F(MainWindow, TheBandDragsTheWindowOnlyInTheReducedSize) {
    Open();
    struct Case {
        bool reduced;
        QPoint press;
        int moves;  // requests to the window system so far
    };
    // The counts are cumulative: a press on the band moves the window only when reduced, and a
    // press below the band never does.
    const Case cases[] = {
        {false, {900, 30}, 0}, {true, {900, 30}, 1}, {true, {900, 300}, 1}, {false, {900, 30}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press.y());
        // Toggles only when the window is not already in the size the case wants.
        if ((window->SizeFactor() != 1.0) != c.reduced) window->ToggleSize();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, c.press);
        // The move is built by hand with the left button held and sent directly, because QTest's
        // mouse move carries no held button.
        QMouseEvent move(QEvent::MouseMove, c.press + QPoint(40, 10),
                         window->mapToGlobal(c.press + QPoint(40, 10)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(window.get(), &move);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, c.press + QPoint(40, 10));
        EXPECT_EQ(window->MoveRequests(), c.moves);
    }
}

TEST_F(MainWindow, EveryWayOfClosingAsksFirst) {
    Open();
    // The close button, Escape and a close request from outside must all reach the same question.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"close button", [&] { Click(CQuorvelDlg::kCloseButton); }},
        {"Escape", [&] { QTest::keyClick(window.get(), Qt::Key_Escape); }},
        {"window manager", [&] { window->close(); }},
    };
    for (const auto& [how, close] : ways) {
        SCOPED_TRACE(how);
        tips.shown.clear();
        // Each No must leave the window shown and not closing.
        tips.answer = CMyTipDlg::kNo;
        close();
        ASSERT_EQ(tips.shown.size(), 1u);
        // Form 2 is the yes/no question, with text 5.
        EXPECT_EQ(tips.shown[0].form, 2);
        EXPECT_EQ(tips.shown[0].text, LangText(5));
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->Closing());
    }
    // A Yes to the question, asked here after Escape, closes the window.
    tips.answer = CMyTipDlg::kYes;
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->Closing());
    EXPECT_FALSE(window->isVisible());
}

#ifdef QUORVEL_REMOTE_SERVE
// A port nobody listens on now.
int FreePort() {
    // Binding to port 0 of the loopback address lets the system pick a free port; getsockname
    // reads it back, and the socket closes on return, leaving the port unused.
    const CUniqueFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd.Get(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // 0 tells the caller that no port could be found.
        return 0;
    }
    // The port comes back in network byte order.
    return ntohs(address.sin_port);
}

namespace lockpb = sila2::org::silastandard::core::lockcontroller::v1;

std::string ReadWhole(const std::string& path) {
    // Reads the whole file into a string through the stream's buffer.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stirrer on device connected at start, and remote control set on or off with a free
// port, which is returned (0: the stirrer did not connect or no port was free).
int ServeOnAFreePort(CQuorvelApp& app, const std::string& dir, sim::CSimDevice& device, bool on) {
    // The device is started here, so the caller only builds it.
    if (device.Start() != 0) return 0;
    app.g_ExpList.Magnetic()->listPorts = [&device] {
        return std::vector<std::string>{device.PortPath()};
    };
    // The stirrer must be connected before remote control is written, so the window finds an
    // instrument to serve.
    if (!ConnectAtStartup(app.g_ExpList)) return 0;
    const int port = FreePort();
    // The settings are written only for a found port, and a failed write also gives 0.
    return port != 0 && WriteRemoteSettings(dir, {on, port}) == 0 ? port : 0;
}

bool Listening(int port) {
    const CUniqueFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // A connect succeeds only while something accepts on that loopback port.
    return connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}
#endif

// Switched on in the settings page, remote control serves the connected stirrer on the
// chosen port and keeps the choice; a port that is no port changes nothing; off ends it.
TEST_F(MainWindow, RemoteControlServesTheConnectedStirrerWhileItIsOn) {
#ifndef QUORVEL_REMOTE_SERVE
    // Skipped in builds without remote control, so it is reported as skipped instead of passing.
    GTEST_SKIP() << "this build has no remote control";
#else
    sim::CSimDevice device(std::make_unique<sim::CMagSimModel>(9), {});
    // Remote control starts off, so nothing should listen and the status stays empty until it is
    // switched on.
    const int port = ServeOnAFreePort(app, dir.Dir(), device, false);
    ASSERT_NE(port, 0);
    Open();
    Click(CQuorvelDlg::kSetPageButton);
    const CSetDlg& page = window->SetPage();
    EXPECT_TRUE(page.RemoteStatus().isEmpty());
    EXPECT_FALSE(Listening(port));

    // Item 1 of the remote selector switches it on.
    Find<CMyCb>(CSetDlg::kRemoteSelector)->SelectItem(1, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.RemoteStatus().isEmpty(); }));
    // Two status lines: text 408, then a line ending in the port label and the port number.
    ASSERT_EQ(page.RemoteStatus().size(), 2);
    EXPECT_EQ(page.RemoteStatus()[0], LangText(408));
    EXPECT_TRUE(page.RemoteStatus()[1].endsWith(QString("%1 %2").arg(LangText(406)).arg(port)))
        << page.RemoteStatus()[1].toStdString();
    EXPECT_TRUE(Listening(port));
    // The on choice is stored in the test's folder.
    EXPECT_TRUE(ReadRemoteSettings(dir.Dir()).on);

    auto* field = Find<CMyEd>(CSetDlg::kRemotePortField);
    // 70000 is above the largest TCP port, 65535, so Enter gives status text 410 alone, while the
    // stored port and the listener stay.
    field->SetText(QStringLiteral("70000"));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.RemoteStatus() == QStringList{LangText(410)}; }));
    EXPECT_EQ(ReadRemoteSettings(dir.Dir()).port, port);
    EXPECT_TRUE(Listening(port));

    // Item 0 switches it off: the status empties, the port stops listening and off is stored.
    Find<CMyCb>(CSetDlg::kRemoteSelector)->SelectItem(0, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.RemoteStatus().isEmpty(); }));
    EXPECT_FALSE(Listening(port));
    EXPECT_FALSE(ReadRemoteSettings(dir.Dir()).on);
#endif
}

// While served, the panel says so; while a client holds the lock it says that too, with
// the time the lock has left, in words a screen reader reads. The operator at the window
// still stops what runs.
TEST_F(MainWindow, ThePanelShowsItsLockAndTheOperatorStillStopsEverything) {
#ifndef QUORVEL_REMOTE_SERVE
    GTEST_SKIP() << "this build has no remote control";
#else
    auto model = std::make_unique<sim::CMagSimModel>(9);
    // The raw pointer is taken before the device takes ownership, so the test can read the
    // instrument's state.
    sim::CMagSimModel* instrument = model.get();
    sim::CSimDevice device(std::move(model), {});
    // Here remote control is on from the start.
    const int port = ServeOnAFreePort(app, dir.Dir(), device, true);
    ASSERT_NE(port, 0);
    Open();
    auto* line = Find<CMySt>(CRemoteIndicator::kTextId);
    // The served line is the port shown after a middle dot; its accessible description repeats it.
    const QString served = QString("Remote control on \u00B7 port %1").arg(port);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->Text(), served);
    EXPECT_EQ(line->accessibleName(), "Remote control");
    EXPECT_EQ(line->accessibleDescription(), served);

    // Both fields and selector 2258 get values before the two runs start, and the test waits until
    // the simulator reports stirring and heating.
    Find<CMyEd>(2300)->SetText(QStringLiteral("400"));
    Find<CMyEd>(2301)->SetText(QStringLiteral("40"));
    FindById<CMyCb>(window.get(), 2258)->SelectItem(0);
    Click(kSpeedRun);
    Click(kHeatRun);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const sim::CMagSimState state = instrument->State();
        return state.stirOn && state.heatOn;
    }));

    std::string certificate;
    // The station's certificate in its sila folder is the client's TLS root, so the client accepts
    // the station's server.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Dir() + "sila")) {
        if (entry.path().extension() == ".crt") certificate = ReadWhole(entry.path().string());
    }
    ASSERT_FALSE(certificate.empty());
    grpc::SslCredentialsOptions tls;
    tls.pem_root_certs = certificate;
    const auto channel =
        grpc::CreateChannel("127.0.0.1:" + std::to_string(port), grpc::SslCredentials(tls));
    auto locks = lockpb::LockController::NewStub(channel);
    lockpb::LockServer_Parameters lock;
    // The client locks under the id "scheduler" for 300 seconds, which the panel shows as 5:00.
    lock.mutable_lockidentifier()->set_value("scheduler");
    lock.mutable_timeout()->set_value(300);
    {
        grpc::ClientContext context;
        lockpb::LockServer_Responses locked;
        ASSERT_TRUE(locks->LockServer(&context, lock, &locked).ok());
    }
    // Once the line changes it reads 5:00 or 4:59 left, as a second may pass before it is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->Text() != served; }));
    EXPECT_TRUE(line->Text() == served + " \u00B7 Locked by a remote client (5:00 left)" ||
                line->Text() == served + " \u00B7 Locked by a remote client (4:59 left)")
        << line->Text().toStdString();
    // The description follows the text, so a screen reader hears the lock too.
    EXPECT_EQ(line->accessibleDescription(), line->Text());

    // Clicking the run buttons again stops both runs although a client holds the lock.
    Click(kSpeedRun);
    Click(kHeatRun);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const sim::CMagSimState state = instrument->State();
        return !state.stirOn && !state.heatOn;
    })) << "the lock binds clients, not the operator";

    {
        grpc::ClientContext context;
        lockpb::UnlockServer_Parameters unlock;
        // Unlocking needs the same id the lock was taken with.
        unlock.mutable_lockidentifier()->set_value("scheduler");
        lockpb::UnlockServer_Responses unlocked;
        ASSERT_TRUE(locks->UnlockServer(&context, unlock, &unlocked).ok());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->Text() == served; }));

    Click(CQuorvelDlg::kSetPageButton);
    // Switching remote control off empties the line and hides it.
    Find<CMyCb>(CSetDlg::kRemoteSelector)->SelectItem(0, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->Text().isEmpty(); }));
    EXPECT_FALSE(line->isVisible());
#endif
}

TEST_F(MainWindow, ClosingDuringARunSaysWhatRunsAndSwitchesItOffFirst) {
    auto model = std::make_unique<sim::CMagSimModel>(9);
    sim::CMagSimModel* instrument = model.get();
    sim::CSimDevice device(std::move(model), {});
    ASSERT_EQ(device.Start(), 0);
    app.g_ExpList.Magnetic()->listPorts = [&] {
        return std::vector<std::string>{device.PortPath()};
    };
    // The scan must connect the stirrer before the window opens for its panel to run it.
    ASSERT_TRUE(ConnectAtStartup(app.g_ExpList));
    Open();
    Find<CMyEd>(2300)->SetText(QStringLiteral("400"));
    Find<CMyEd>(2301)->SetText(QStringLiteral("40"));
    FindById<CMyCb>(window.get(), 2258)->SelectItem(0);
    Click(kSpeedRun);
    Click(kHeatRun);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const sim::CMagSimState state = instrument->State();
        return state.stirOn && state.heatOn;
    }));
    // No box was shown while the runs were started.
    ASSERT_EQ(tips.shown.size(), 0u) << LastBox().toStdString();

    tips.answer = CMyTipDlg::kNo;
    Click(CQuorvelDlg::kCloseButton);
    // The question names each run and says that exiting switches them off first.
    EXPECT_EQ(LastBox(), QString("Still running: stirring, heating. Exiting stops them first "
                                 "(motor and heater off). Do you want to exit the program?"));
    EXPECT_TRUE(instrument->State().stirOn) << "a no leaves the runs alone";

    tips.answer = CMyTipDlg::kYes;
    Click(CQuorvelDlg::kCloseButton);
    EXPECT_TRUE(window->Closing());
    const CMagExp& exp = *app.g_ExpList.Magnetic();
    // The speed and temperature threads are gone and the simulator reports both runs off before
    // the window itself goes.
    EXPECT_FALSE(exp.SpeedThread);
    EXPECT_FALSE(exp.TemThread);
    EXPECT_FALSE(instrument->State().stirOn);
    EXPECT_FALSE(instrument->State().heatOn);
    window.reset();  // the panels go only now; nothing is left to post to them
    // A short wait lets the event loop run before the devices are destroyed.
    QTest::qWait(50);
}

TEST_F(MainWindow, QuietCloseSkipsTheQuestionAndClosesAnOpenBox) {
    Open();
    bool boxReturned = false;
    // The outer timer starts the box from inside the event loop; the inner timer fires 100 ms
    // later, while the box's own loop runs, and closes the station without asking.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(100, [&] { EXPECT_TRUE(window->CloseStation(false)); });
        // The box is run directly, not through the presenter, so only a real box can hold this
        // loop, and it must return once the station closes.
        CMyTipDlg::Run(CMyTipDlg::kNotice, QStringLiteral("a box nobody answers"), window.get());
        boxReturned = true;
    });
    // Up to five seconds for the box to return.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxReturned; }, 5000));
    // No question was recorded, since a quiet close asks nothing.
    EXPECT_TRUE(tips.shown.empty());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, TheAboutPageSaysWhatSupportNeeds) {
    Open();
    Click(CQuorvelDlg::kAboutButton);
    const CAboutInfo& info = window->AboutPage().Info();
    EXPECT_EQ(info.program, QString("Quorvel Stirrer Station V2.0.0"));
    EXPECT_EQ(info.qtVersion, QString::fromLatin1(qVersion()));
    // With no instrument connected, both instrument lines read text 261.
    EXPECT_EQ(info.instrument, LangText(261));
    EXPECT_EQ(info.overhead, LangText(261));
    // The log and settings paths are the test's folder, and the journal folder is the one the
    // journal code names.
    EXPECT_EQ(info.logDir, QString::fromStdString(dir.Dir() + "log/"));
    EXPECT_EQ(info.settingsFile, QString::fromStdString(dir.Dir() + "SoftParameter.ini"));
    EXPECT_EQ(info.journalDir, QString::fromStdString(RunJournalFolder()));
    EXPECT_NE(Find<CMyBt>(CAboutDlg::kOpenLogFolder), nullptr);
}

// Escape from any control of the window asks as the close button does; an open drop-down
// list and an open cell editor take it for themselves. Real key events, shortcuts included.
TEST_F(MainWindow, EscapeAsksToCloseUnlessAnOpenListOrEditorTakesIt) {
    Open();
    // The window must be active for key presses to reach its focused control.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    tips.answer = CMyTipDlg::kNo;
    // Escape goes to whatever holds focus, as a real key press would.
    const auto escape = [this] {
        tips.shown.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    // A row is added so the step list has a cell to edit later.
    QTest::mouseClick(FindById<QWidget>(&MagPanel(), CCtrlPanel::kAddRow), Qt::LeftButton);
    // A field, the model selector and the add button each pass Escape on to the close question.
    for (const int id : {2300, int{CCtrlPanel::kModelSelector}, int{CCtrlPanel::kAddRow}}) {
        SCOPED_TRACE(id);
        FindById<QWidget>(&MagPanel(), id)->setFocus(Qt::TabFocusReason);
        escape();
        EXPECT_EQ(LastBox(), LangText(5));
    }
    MagPanel().StepList().setFocus(Qt::TabFocusReason);
    escape();
    EXPECT_EQ(LastBox(), LangText(5)) << "the list without an edit";

    // F2 opens the cell editor; Escape then ends the edit and asks nothing.
    QTest::keyClick(&MagPanel().StepList(), Qt::Key_F2);
    ASSERT_TRUE(MagPanel().StepList().Editing());
    escape();
    EXPECT_TRUE(tips.shown.empty());
    EXPECT_FALSE(MagPanel().StepList().Editing());

    auto* model = FindById<CMyCb>(&MagPanel(), CCtrlPanel::kModelSelector);
    model->setFocus(Qt::TabFocusReason);
    // F4 opens the drop-down list; Escape on its popup closes the list alone.
    QTest::keyClick(model, Qt::Key_F4);
    ASSERT_TRUE(model->DropDownShown());
    tips.shown.clear();
    QTest::keyClick(&model->Popup(), Qt::Key_Escape);
    // Delivers the queued events so the list's closing is done before it is checked.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(model->DropDownShown());
    EXPECT_TRUE(tips.shown.empty());
    EXPECT_TRUE(window->isVisible());

    tips.answer = CMyTipDlg::kYes;
    // With the list closed, Escape asks again, and Yes closes the window.
    escape();
    EXPECT_FALSE(window->isVisible());
}

// Every node of an accessibility tree below root that is shown: role, name, description
// and value, as a screen reader walks them.
struct CReadNode {
    // The four texts a screen reader gives for one node, with its role.
    QAccessible::Role role;
    QString name;
    QString description;
    QString value;
};

void WalkTree(QAccessibleInterface* node, std::vector<CReadNode>* out) {
    // A null node or an invisible one ends the walk there, so nothing below a hidden node is read.
    if (node == nullptr || node->state().invisible) return;
    out->push_back({node->role(), node->text(QAccessible::Name),
                    node->text(QAccessible::Description), node->text(QAccessible::Value)});
    // Depth first: each node comes before its children, in child order.
    for (int i = 0; i < node->childCount(); ++i)
        WalkTree(node->child(i), out);
}

std::vector<CReadNode> ReadWindow(QWidget* window) {
    std::vector<CReadNode> nodes;
    WalkTree(QAccessible::queryAccessibleInterface(window), &nodes);
    return nodes;
}

bool HasText(const std::vector<CReadNode>& nodes, const QString& name) {
    // Only static text nodes count, and the name must match exactly.
    return std::any_of(nodes.begin(), nodes.end(), [&](const CReadNode& n) {
        return n.role == QAccessible::StaticText && n.name == name;
    });
}

// The About page's rows and the program line are read as text, as a screen reader walks
// the window.
TEST_F(MainWindow, AScreenReaderReadsTheAboutRowsAndTheProgramLine) {
    Open();
    Click(CQuorvelDlg::kAboutButton);
    const CAboutInfo& info = window->AboutPage().Info();
    std::vector<CReadNode> nodes = ReadWindow(window.get());
    // Each row label is followed by its value, and the last entry is text 267.
    for (const QString& text :
         {LangText(258), info.program, LangText(259), info.qtVersion, LangText(270),
          info.instrument, LangText(263), info.programDir, LangText(264), info.logDir,
          LangText(289), info.journalDir, LangText(265), info.settingsFile, LangText(267)}) {
        EXPECT_TRUE(HasText(nodes, text)) << text.toStdString();
    }
    EXPECT_FALSE(info.journalDir.isEmpty());

    Click(CQuorvelDlg::kWorkPageButton);
    QTest::mouseClick(FindById<QWidget>(&MagPanel(), CCtrlPanel::kAddRow), Qt::LeftButton);
    // Row 0 gets a duration and a value, which makes the panel predict the run's length.
    MagPanel().StepList().SetCellText(QStringLiteral("00:10:00"), 0, 1);
    MagPanel().StepList().SetCellText(QStringLiteral("300"), 0, 2);
    // The test waits until the progress line has been filled in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !MagPanel().ProgressLine().Text().isEmpty(); }));
    nodes = ReadWindow(window.get());
    // The About page's nodes are gone once it is hidden, because the walk skips invisible nodes.
    EXPECT_FALSE(HasText(nodes, LangText(258))) << "the About page is hidden now";
    // The progress line is found by its name, text 288, and carries its text as both description
    // and value.
    const auto line = std::find_if(nodes.begin(), nodes.end(),
                                   [](const CReadNode& n) { return n.name == LangText(288); });
    ASSERT_NE(line, nodes.end());
    EXPECT_EQ(line->description, MagPanel().ProgressLine().Text());
    EXPECT_EQ(line->value, MagPanel().ProgressLine().Text());
    EXPECT_EQ(line->description, QStringLiteral("Predicted duration: 10 min 2 s"));
}

// A magnetic and an overhead simulator, each on its own port; the magnetic scan finds the
// first, the overhead panel offers the second.
class TwoInstruments : public MainWindow {
protected:
    void SetUp() override {
        // The window fixture's folder and language come first, then both simulators start.
        MainWindow::SetUp();
        ASSERT_EQ(magDevice.Start(), 0);
        ASSERT_EQ(ohsDevice.Start(), 0);
        const std::vector<std::string> ports = {magDevice.PortPath(), ohsDevice.PortPath()};
        // Both channels log into the test's folder; the cast lets one loop set the field on both.
        for (CComBase* channel : {static_cast<CComBase*>(Mag()), static_cast<CComBase*>(Ohs())})
            channel->logDir = dir.Dir() + "log/";
        // The lambdas copy the list, so it outlives SetUp's local vector.
        Mag()->listPorts = [ports] { return ports; };
        Ohs()->listPorts = [ports] { return ports; };
    }
    CMagExp* Mag() { return app.g_ExpList.Magnetic(); }
    COhSExp* Ohs() { return app.g_ExpList.Overhead(); }
    template <class T = QWidget>
    T* InOhs(int id) {
        return FindById<T>(&OhsPanel(), id);
    }
    template <class T = QWidget>
    T* InMag(int id) {
        return FindById<T>(&MagPanel(), id);
    }
    sim::CMagSimState MagState() { return magModel->State(); }
    sim::COhsSimState OhsState() { return ohsModel->State(); }

    // The devices own the models; the test reads their states.
    std::unique_ptr<sim::CMagSimModel> magOwned = std::make_unique<sim::CMagSimModel>(9);
    // Declared in this order so the pointer is read from magOwned before magDevice's initializer
    // moves the model away.
    sim::CMagSimModel* magModel = magOwned.get();
    sim::CSimDevice magDevice{std::move(magOwned), {}};
    std::unique_ptr<sim::COhsSimModel> ohsOwned = std::make_unique<sim::COhsSimModel>(3);
    sim::COhsSimModel* ohsModel = ohsOwned.get();
    sim::CSimDevice ohsDevice{std::move(ohsOwned), {}};
};

TEST_F(TwoInstruments, RunAtOnceAndEachPanelFollowsOnlyItsOwnRuns) {
    // The magnetic scan must connect the first simulator, leaving the overhead port for its panel.
    ASSERT_TRUE(ConnectAtStartup(app.g_ExpList));
    ASSERT_EQ(Mag()->portName, magDevice.PortPath());
    Open();
    Click(CQuorvelDlg::kOhsTabButton);
    // The port the magnetic stirrer holds is not offered to the overhead panel.
    EXPECT_EQ(InOhs<CMyCb>(COverheadCtrlDlg::kPortSelector)->Items(),
              QStringList{QString::fromStdString(ohsDevice.PortPath())})
        << "the magnetic stirrer's port is not offered";
    QTest::mouseClick(InOhs(COverheadCtrlDlg::kLinkButton), Qt::LeftButton);
    ASSERT_TRUE(Ohs()->IsPortOpen()) << LastBox().toStdString();

    InMag<CMyEd>(2300)->SetText(QStringLiteral("400"));
    QTest::mouseClick(InMag(kSpeedRun), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return MagState().stirOn; })) << LastBox().toStdString();
    // Code 8 reaches the running magnetic panel only; the overhead panel stays at 0.
    EXPECT_EQ(MagPanel().CurrentCode(), 8);
    EXPECT_EQ(OhsPanel().CurrentCode(), 0) << "the magnetic run's codes stay on its page";
    // While the magnetic stirrer runs, the overhead panel's model, link and run controls stay
    // usable.
    for (const int id : {int{CCtrlPanel::kModelSelector}, int{COverheadCtrlDlg::kLinkButton},
                         kSpeedRun, int{CCtrlPanel::kProgramRun}}) {
        EXPECT_TRUE(InOhs(id)->isEnabled()) << id;
    }

    InOhs<CMyCb>(COverheadCtrlDlg::kLevelSelector)->SelectItem(0);
    InOhs<CMyEd>(2300)->SetText(QStringLiteral("300"));
    QTest::mouseClick(InOhs(kSpeedRun), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OhsState().stirOn; })) << LastBox().toStdString();
    // Each simulator keeps its own set speed: 300 overhead, 400 magnetic.
    EXPECT_EQ(OhsState().setSpeed, 300);
    EXPECT_EQ(MagState().setSpeed, 400);
    // Once the overhead stirrer runs, its link button and model selector are disabled.
    EXPECT_FALSE(InOhs(COverheadCtrlDlg::kLinkButton)->isEnabled());
    EXPECT_FALSE(InOhs(CCtrlPanel::kModelSelector)->isEnabled());

    // The magnetic stop frees the magnetic panel only.
    QTest::mouseClick(InMag(kSpeedRun), Qt::LeftButton);
    // The stop is checked at once, without waiting.
    EXPECT_FALSE(MagState().stirOn);
    EXPECT_TRUE(OhsState().stirOn);
    EXPECT_TRUE(InMag(CCtrlPanel::kModelSelector)->isEnabled());
    EXPECT_FALSE(InOhs(CCtrlPanel::kModelSelector)->isEnabled());
    EXPECT_EQ(OhsPanel().CurrentCode(), 8);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The overhead read-out, field 2248, must still reach 300 after the magnetic stop.
        return FindById<CMySt>(&OhsPanel(), 2248)->Text() == QString("300");
    })) << "the overhead read-out goes on after the magnetic stop";

    // The close path names what runs on each stirrer and switches off both.
    QTest::mouseClick(InMag(kSpeedRun), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return MagState().stirOn; }));
    ASSERT_TRUE(tips.shown.empty()) << LastBox().toStdString();
    tips.answer = CMyTipDlg::kNo;
    Click(CQuorvelDlg::kCloseButton);
    CWorkDlg& work = window->WorkPage();
    // A stirrer's title holds its model name and port.
    EXPECT_NE(work.InstrumentTitle(0).indexOf("Lumo-10"), -1) << "model and port name a stirrer";
    // Each running stirrer is named by its title, in the order of the instruments.
    EXPECT_EQ(LastBox(), QString("Still running: %1 (stirring), %2 (stirring). Exiting stops "
                                 "them first (motor and heater off). Do you want to exit the "
                                 "program?")
                             .arg(work.InstrumentTitle(0), work.InstrumentTitle(1)));
    // The quiet close switches both stirrers off and ends their speed threads.
    EXPECT_TRUE(window->CloseStation(false));
    EXPECT_FALSE(MagState().stirOn);
    EXPECT_FALSE(OhsState().stirOn);
    EXPECT_FALSE(Mag()->SpeedThread);
    EXPECT_FALSE(Ohs()->SpeedThread);
    window.reset();
    QTest::qWait(50);
}

TEST_F(TwoInstruments, TheRememberedOverheadPortReconnectsBeforeTheMagneticScan) {
    // The remembered section uses CRLF line ends and names the overhead port and model 3.
    dir.Write("SoftParameter.ini",
              "[OverheadStir]\r\nOS_Port=" + ohsDevice.PortPath() + "\r\nOS_Model=3\r\n");
    // Listed first, the overhead stirrer would answer the magnetic scan's handshake.
    const std::vector<std::string> ports = {ohsDevice.PortPath(), magDevice.PortPath()};
    Mag()->listPorts = [ports] { return ports; };
    // Passing the folder makes the remembered overhead connect first, so the magnetic scan skips
    // its port.
    ASSERT_TRUE(ConnectAtStartup(app.g_ExpList, dir.Dir()));
    EXPECT_EQ(Mag()->portName, magDevice.PortPath());
    EXPECT_EQ(Ohs()->portName, ohsDevice.PortPath());
    EXPECT_TRUE(tips.shown.empty()) << LastBox().toStdString();
    Open();
    // Mode 2 shows the remembered port is connected; the port that no longer answers further on
    // gives mode 1.
    EXPECT_EQ(FindById<CMyRunStopBt>(&OhsPanel(), COverheadCtrlDlg::kLinkButton)->Mode(), 2);
    EXPECT_EQ(InOhs<CMyCb>(CCtrlPanel::kModelSelector)->FieldText(), QString("Torva-4"));
    EXPECT_TRUE(InOhs(kSpeedRun)->isEnabled());
    Click(CQuorvelDlg::kAboutButton);
    // The About page names the overhead's model, its port and the command set it uses.
    EXPECT_EQ(
        window->AboutPage().Info().overhead,
        QString::fromStdString("model Torva-4, port " + ohsDevice.PortPath() + ", command set C"));
}

// An instrument connected on its own strip after the start is served as those connected
// at start are.
TEST_F(TwoInstruments, OneConnectedOnItsStripIsServedToo) {
#ifndef QUORVEL_REMOTE_SERVE
    GTEST_SKIP() << "this build has no remote control";
#else
    // Remote control is on before the window opens, yet nothing listens while no instrument is
    // connected.
    const int port = FreePort();
    ASSERT_NE(port, 0);
    ASSERT_EQ(WriteRemoteSettings(dir.Dir(), {true, port}), 0);
    Open();
    EXPECT_FALSE(Listening(port));
    // The magnetic panel's first port, then its link button.
    InMag<CMyCb>(CCtrlPanel::kPortSelector)->SelectItem(0);
    QTest::mouseClick(InMag(CCtrlPanel::kLinkButton), Qt::LeftButton);
    ASSERT_TRUE(Mag()->IsPortOpen()) << LastBox().toStdString();
    EXPECT_TRUE(Listening(port));
    // Serving the newly linked stirrer gives the settings page two status lines.
    EXPECT_EQ(window->SetPage().RemoteStatus().size(), 2);
    EXPECT_EQ(MagPanel().Remote().Text().Text(),
              QString("Remote control on \u00B7 port %1").arg(port));
#endif
}

// A second magnetic stirrer beside the two: found by the scan, its own tab, page and runs.
class ThreeInstruments : public TwoInstruments {
protected:
    void SetUp() override {
        TwoInstruments::SetUp();
        ASSERT_EQ(secondDevice.Start(), 0);
        const std::vector<std::string> ports = {magDevice.PortPath(), ohsDevice.PortPath(),
                                                secondDevice.PortPath()};
        // The scan now finds both magnetic simulators, with the overhead one between them.
        Mag()->listPorts = [ports] { return ports; };
    }
    std::unique_ptr<sim::CMagSimModel> secondOwned = std::make_unique<sim::CMagSimModel>(8);
    // Same order as in TwoInstruments: the pointer is read before secondDevice takes the model.
    sim::CMagSimModel* secondModel = secondOwned.get();
    sim::CSimDevice secondDevice{std::move(secondOwned), {}};
};

TEST_F(ThreeInstruments, EachHasItsTabAndPageAndIsNamedConnectedAndStoppedOnItsOwn) {
    const CDiscovery found = ConnectInstruments(app.g_ExpList, dir.Dir());
    // The overhead port answers the handshake only, so it is listed and not connected.
    EXPECT_EQ(found.unidentified, std::vector<std::string>{ohsDevice.PortPath()});
    ASSERT_EQ(app.g_ExpList.Count(), 3);
    Open();
    CWorkDlg& work = window->WorkPage();
    // Magnetic stirrers first, the overhead stirrer (not connected yet), then "+".
    const std::vector<CMyBt*> tabs = work.Tabs();
    // Three instrument tabs and the "+" tab: magnetic 0 and 2 first, then overhead 1, then "+".
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_EQ(tabs[0], &work.Tab(0));
    EXPECT_EQ(tabs[1], &work.Tab(2));
    EXPECT_EQ(tabs[2], &work.Tab(1));
    EXPECT_EQ(tabs[3]->accessibleName(), LangText(500));
    EXPECT_LT(tabs[0]->x(), tabs[1]->x());
    EXPECT_LT(tabs[2]->x(), tabs[3]->x());
    // An unnamed tab shows its model followed by a space and the port.
    EXPECT_TRUE(work.Tab(2).Text().startsWith("Lumo-9 ")) << "model and port";
    EXPECT_EQ(work.Tab(1).Text(), LangText(271));
    // The unconnected overhead tab shows text 271 with a not-connected mark and text 261 as its
    // description.
    EXPECT_EQ(work.Tab(1).CurrentMark(), CInstrumentTab::Mark::kNotConnected);
    EXPECT_EQ(work.Tab(1).accessibleDescription(), LangText(261));

    // The "+" page connects the overhead stirrer into its family's first, unused place.
    Click(CWorkDlg::kPlusTab);
    EXPECT_TRUE(work.ConnectPage().isVisible());
    // The "+" page offers only the port no instrument holds.
    EXPECT_EQ(work.ConnectPage().PortSelector().Items(),
              QStringList{QString::fromStdString(ohsDevice.PortPath())})
        << "only the ports no instrument holds";
    // Connected as not magnetic with model 3, it fills the overhead place, kOverhead, so no fifth
    // tab appears.
    EXPECT_EQ(work.ConnectNew(ohsDevice.PortPath(), false, 3), CWorkDlg::kOverhead);
    EXPECT_TRUE(Ohs()->IsPortOpen()) << LastBox().toStdString();
    EXPECT_EQ(work.ShownInstrument(), CWorkDlg::kOverhead);
    EXPECT_EQ(work.Tabs().size(), 4u);
    EXPECT_EQ(work.Tab(1).CurrentMark(), CInstrumentTab::Mark::kIdle);

    // A run on the second magnetic stirrer belongs to its page and tab alone.
    Click(CWorkDlg::kFirstTabId + 2);
    // The second magnetic stirrer's panel, index 2, is run through its own controls.
    CCtrlPanel& second = work.Panel(2);
    FindById<CMyEd>(&second, 2300)->SetText(QStringLiteral("500"));
    QTest::mouseClick(FindById<QWidget>(&second, kSpeedRun), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondModel->State().stirOn; }))
        << LastBox().toStdString();
    // Only its simulator stirs; the other panels keep code 0.
    EXPECT_FALSE(MagState().stirOn);
    EXPECT_EQ(second.CurrentCode(), 8);
    EXPECT_EQ(MagPanel().CurrentCode(), 0);
    EXPECT_EQ(OhsPanel().CurrentCode(), 0);
    // The marks are read only after RefreshTabs updates them.
    work.RefreshTabs();
    EXPECT_EQ(work.Tab(2).CurrentMark(), CInstrumentTab::Mark::kRunning);
    EXPECT_EQ(work.Tab(0).CurrentMark(), CInstrumentTab::Mark::kIdle);

    // A double click names it; the name is remembered in its own section.
    QTest::mouseDClick(&work.Tab(2), Qt::LeftButton);
    // A double click on the tab opens the name editor; Return takes the name and hides it.
    ASSERT_TRUE(work.NameEditor().isVisible());
    QTest::keyClicks(&work.NameEditor(), QStringLiteral("Plate B"));
    QTest::keyClick(&work.NameEditor(), Qt::Key_Return);
    EXPECT_FALSE(work.NameEditor().isVisible());
    EXPECT_EQ(work.Tab(2).Text(), QString("Plate B"));
    // The magnetic choices list holds two entries; the second keeps the name, port and model 8.
    const std::vector<CInstrumentChoice> remembered = ReadInstrumentChoices(dir.Dir(), true);
    ASSERT_EQ(remembered.size(), 2u);
    EXPECT_EQ(remembered[1].name, "Plate B");
    EXPECT_EQ(remembered[1].port, secondDevice.PortPath());
    EXPECT_EQ(remembered[1].model, 8);
    // The overhead choice remembers the port connected through "+".
    EXPECT_EQ(ReadInstrumentChoices(dir.Dir(), false)[0].port, ohsDevice.PortPath());

    tips.answer = CMyTipDlg::kNo;
    Click(CQuorvelDlg::kCloseButton);
    // The close question names the stirrer by its new name.
    EXPECT_NE(LastBox().indexOf("Plate B (stirring)"), -1) << LastBox().toStdString();
    EXPECT_TRUE(window->CloseStation(false));
    EXPECT_FALSE(secondModel->State().stirOn);
    window.reset();
    QTest::qWait(50);
}

// A name typed on a panel's connection strip names its tab, as the tab's own editor does;
// a remembered stirrer whose port is gone can be forgotten from its strip, its tab and its
// section going while the others keep theirs.
TEST_F(ThreeInstruments, TheStripNamesAnInstrumentAndForgetsOneThatIsGone) {
    // The first section holds a set speed only; the second names a port that does not exist, as
    // Plate Gone; the third names the second device's port with set speed 700.
    dir.Write("SoftParameter.ini",
              "[MagnetStir]\r\nMS_SetSpeed=450\r\n"
              "[MagnetStir2]\r\nMS_Port=" +
                  dir.Dir() +
                  "gone\r\nMS_Model=8\r\n"
                  "MS_Name=Plate Gone\r\nMS_SetSpeed=300\r\n"
                  "[MagnetStir3]\r\nMS_Port=" +
                  secondDevice.PortPath() + "\r\nMS_Model=8\r\nMS_SetSpeed=700\r\n");
    // The scan lists only the two magnetic devices.
    Mag()->listPorts = [this] {
        return std::vector<std::string>{magDevice.PortPath(), secondDevice.PortPath()};
    };
    ASSERT_TRUE(ConnectAtStartup(app.g_ExpList, dir.Dir()));
    // Four entries: the two defaults, Plate Gone at index 2, the third section's stirrer at index
    // 3.
    ASSERT_EQ(app.g_ExpList.Count(), 4);
    Open();
    CWorkDlg& work = window->WorkPage();
    EXPECT_EQ(work.Tab(2).Text(), QString("Plate Gone"));
    // Plate Gone keeps its tab with its name, marked not connected.
    EXPECT_EQ(work.Tab(2).CurrentMark(), CInstrumentTab::Mark::kNotConnected);
    EXPECT_EQ(FindById<CMyEd>(&work.Panel(3), 2300)->FieldText(), QString("700"))
        << "set values from its own section";

    // The strip's field: Enter names the tab and the remembered section; the tab's editor
    // changes the field; an empty name is model and port again.
    QTest::mouseClick(&work.Tab(3), Qt::LeftButton);
    ASSERT_EQ(work.ShownInstrument(), 3);
    // The connection strip's name field, labelled with text 510.
    auto* field = FindById<CMyEd>(&work.Panel(3), CCtrlPanel::kNameField);
    EXPECT_EQ(field->accessibleName(), LangText(510));
    field->setFocus();
    // The spaces around the typed name are dropped.
    QTest::keyClicks(field, QStringLiteral("  Plate C "));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(work.Tab(3).Text(), QString("Plate C"));
    EXPECT_EQ(ReadInstrumentChoices(dir.Dir(), true)[2].name, "Plate C");
    // Renaming through the work page updates the strip's field.
    work.Rename(3, QStringLiteral("Plate D"));
    EXPECT_EQ(field->FieldText(), QString("Plate D"));
    QTest::keyClicks(field, QStringLiteral("x"));
    // Escape puts back the name the field had, dropping the typed letter.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->FieldText(), QString("Plate D")) << "Escape keeps the name";
    // Clearing the field and leaving it with Tab stores an empty name, and the tab shows model and
    // port again.
    field->SelectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(work.Tab(3).Text().startsWith("Lumo-9 ")) << work.Tab(3).Text().toStdString();
    EXPECT_EQ(ReadInstrumentChoices(dir.Dir(), true)[2].name, "");

    // Forget is offered only while not connected, and asks first.
    auto* forgetConnected = FindById<CMyBt>(&work.Panel(3), CCtrlPanel::kForgetButton);
    // The connected stirrer's panel hides its Forget button.
    EXPECT_FALSE(forgetConnected->isVisible());
    QTest::mouseClick(&work.Tab(2), Qt::LeftButton);
    ASSERT_EQ(work.ShownInstrument(), 2);
    auto* forget = FindById<CMyBt>(&work.Panel(2), CCtrlPanel::kForgetButton);
    ASSERT_TRUE(forget->isVisible());
    EXPECT_EQ(forget->accessibleName(), LangText(511));
    tips.answer = CMyTipDlg::kNo;
    forget->setFocus();
    // Space presses the focused button from the keyboard.
    QTest::keyClick(forget, Qt::Key_Space);
    EXPECT_NE(LastBox().indexOf("Plate Gone"), -1) << LastBox().toStdString();
    // Five tabs: four instruments and "+".
    EXPECT_EQ(work.Tabs().size(), 5u) << "No keeps it";

    tips.answer = CMyTipDlg::kYes;
    QTest::keyClick(forget, Qt::Key_Space);
    const std::vector<CMyBt*> tabs = work.Tabs();
    // After Yes the forgotten tab leaves the tab list and is hidden, and the first magnetic page
    // is shown.
    EXPECT_EQ(std::find(tabs.begin(), tabs.end(), &work.Tab(2)), tabs.end());
    EXPECT_EQ(tabs.size(), 4u);
    EXPECT_FALSE(work.Tab(2).isVisible());
    EXPECT_EQ(work.ShownInstrument(), CWorkDlg::kMagnetic);
    // Its section and its name are gone from the file, while the other sections' set speeds, 450
    // and 700, remain.
    const std::string file = dir.Read("SoftParameter.ini");
    EXPECT_EQ(file.find("MagnetStir2]"), std::string::npos) << file;
    EXPECT_EQ(file.find("Plate Gone"), std::string::npos) << file;
    EXPECT_EQ(ReadSettings(dir.Dir()).IniSetSpeed, 450);
    EXPECT_EQ(ReadSettings(dir.Dir(), "MagnetStir3").IniSetSpeed, 700);
    const std::vector<CInstrumentChoice> left = ReadInstrumentChoices(dir.Dir(), true);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].port, magDevice.PortPath());
    // The third entry is still the second device's, so the place of a later stirrer does not
    // shift.
    EXPECT_EQ(left[2].port, secondDevice.PortPath());

    // Renamed or not, the others are written to their own sections still; closed, the
    // forgotten one's panel writes no set values back.
    work.Rename(3, QStringLiteral("Plate C"));
    // A later rename rewrites the choices without bringing the forgotten section back.
    EXPECT_EQ(dir.Read("SoftParameter.ini").find("MagnetStir2]"), std::string::npos);
    EXPECT_EQ(ReadInstrumentChoices(dir.Dir(), true)[2].name, "Plate C");
    EXPECT_TRUE(window->CloseStation(false));
    window.reset();
    // Closing writes the set values, yet the forgotten one's section stays absent and the third
    // keeps 700.
    EXPECT_EQ(dir.Read("SoftParameter.ini").find("MagnetStir2]"), std::string::npos);
    EXPECT_EQ(ReadSettings(dir.Dir(), "MagnetStir3").IniSetSpeed, 700);
    EXPECT_EQ(ReadInstrumentChoices(dir.Dir(), true)[2].port, secondDevice.PortPath());
}

// The notifications the desktop (a service on the bus at address) shows while raise runs.
QStringList NotificationsWhile(const QString& address, const std::function<void()>& raise) {
    QStringList shown;
    {
        // A named connection to the given bus stands for the desktop.
        QDBusConnection desktop = QDBusConnection::connectToBus(address, "quorvel-desktop");
        QThread serviceThread;
        test::CFakeNotifications service;
        // The fake service answers on its own thread while the test thread raises the notification
        // and waits.
        service.moveToThread(&serviceThread);
        serviceThread.start();
        // The notification is raised only when both the object and the service name could be
        // registered; otherwise the list stays empty.
        if (desktop.registerVirtualObject("/org/freedesktop/Notifications", &service) &&
            desktop.registerService("org.freedesktop.Notifications")) {
            raise();
            test::WaitForShown(service, 1);
            shown = service.Shown();
        }
        // The object is removed and the thread stopped before the connection object goes; the
        // named connection is dropped only after.
        desktop.unregisterObject("/org/freedesktop/Notifications");
        serviceThread.quit();
        serviceThread.wait();
    }
    QDBusConnection::disconnectFromBus("quorvel-desktop");
    return shown;
}

// A stirrer connected through "+" gets what one connected at start gets: its thresholds
// from its own section, its desktop notifications, its box on the settings page (one box at a time,
// chosen by the instrument's name, within the page), and a server while remote control is on.
TEST_F(ThreeInstruments, OneConnectedThroughPlusIsWatchedSetAndServedAsTheOthers) {
    // Only the first magnetic stirrer is scanned, so start-up gives two entries.
    Mag()->listPorts = [this] { return std::vector<std::string>{magDevice.PortPath()}; };
    ASSERT_TRUE(ConnectAtStartup(app.g_ExpList));
    ASSERT_EQ(app.g_ExpList.Count(), 2);
    // A threshold section for the second magnetic place: limit on at 420 tenths, shown as 42.0.
    dir.Write("SoftParameter.ini", "[Alarms MagnetStir2]\r\nLimitOn=1\r\nLimitTenths=420\r\n");
    // The station's notifiers talk to a session bus of the test's own.
    std::optional<test::CPrivateBus> bus;
    // The private bus is used only when its daemon can be run, and the station's notifiers are
    // pointed at it.
    if (access(test::kDbusDaemon, X_OK) == 0) {
        bus.emplace();
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->Address().toUtf8());
    }
#ifdef QUORVEL_REMOTE_SERVE
    const int port = FreePort();
    ASSERT_NE(port, 0);
    ASSERT_EQ(WriteRemoteSettings(dir.Dir(), {true, port}), 0);
#endif
    Open();
    CWorkDlg& work = window->WorkPage();
    Click(CQuorvelDlg::kSetPageButton);
    CSetDlg& page = window->SetPage();
    // Two threshold boxes before the new stirrer is connected.
    ASSERT_EQ(page.AlarmSettingsCount(), 2u);

    // The new magnetic stirrer takes index 2.
    ASSERT_EQ(work.ConnectNew(secondDevice.PortPath(), true, 8), 2) << LastBox().toStdString();
    const CAlarmThresholds& read = window->Instruments().Controller(2).AlarmThresholds();
    EXPECT_TRUE(read.limitOn);
    EXPECT_EQ(read.limit, 420);
    if (bus) {
        const QStringList shown = NotificationsWhile(bus->Address(), [&] {
            // The raised speed alarm shows as one desktop notification that names 200 rpm;
            // acknowledging clears it.
            window->Instruments().Controller(2).RaiseAlarm(CAlarmKind::kSpeedOff, 200, 400);
        });
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains("200 rpm")) << shown[0].toStdString();
        window->Instruments().Controller(2).AcknowledgeAlarm(1);
    }
    // Connecting the stirrer adds its box to the settings page.
    ASSERT_EQ(page.AlarmSettingsCount(), 3u);
    auto* chooser = Find<CMyCb>(CSetDlg::kAlarmSelector);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->accessibleName(), LangText(630));
    // The chooser follows the tab order: 0, 2, then 1.
    EXPECT_EQ(chooser->Items(), (QStringList{work.InstrumentTitle(0), work.InstrumentTitle(2),
                                             work.InstrumentTitle(1)}))
        << "in the order of the tabs";
#ifdef QUORVEL_REMOTE_SERVE
    // The new stirrer is served on the port after the first one's.
    EXPECT_TRUE(Listening(port + 1)) << "the new stirrer is served on the next port";
    ASSERT_EQ(page.RemoteStatus().size(), 3);
    EXPECT_TRUE(page.RemoteStatus()[2].endsWith(QString::number(port + 1)));
#endif

    // Renamed, it is chosen by its new name; chosen, its box alone shows, whole.
    work.Rename(2, QStringLiteral("Plate C"));
    for (const bool reduced : {false, true}) {
        // The second pass toggles to the reduced size; each pass leaves and shows the settings
        // page again.
        if (reduced) window->ToggleSize();
        Click(CQuorvelDlg::kWorkPageButton);
        Click(CQuorvelDlg::kSetPageButton);
        EXPECT_EQ(chooser->Items().value(1), QString("Plate C"));
        // Chooser item 1 is instrument 2, so 2 boxes... ShownAlarms gives 2 for it; the reduced
        // pass first picks item 0, showing box 0, so picking item 1 after is a real change.
        chooser->SelectItem(reduced ? 0 : 1, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.ShownAlarms() == (reduced ? 0u : 2u); }));
        chooser->SelectItem(1, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.ShownAlarms() == 2u; }));
        for (size_t i = 0; i < page.AlarmSettingsCount(); ++i) {
            // Only the chosen box's Save button is visible.
            EXPECT_EQ(page.AlarmSettings(i).SaveButton().isVisible(), i == 2) << i;
        }
        const QRect save = page.AlarmSettings(2).SaveButton().geometry();
        // The chosen box lies whole within the page and starts below the chooser.
        EXPECT_TRUE(page.rect().contains(save)) << "reduced " << reduced;
        EXPECT_GT(page.AlarmSettings(2).Field(0).y(), chooser->geometry().bottom());
    }

    // Its Save keeps what the operator typed in its own section.
    page.AlarmSettings(2).Field(8).SetText(QStringLiteral("55.0"));
    // 55.0 is kept as 550 tenths in the stirrer's own section and its controller; the first
    // stirrer keeps its default of 1000.
    QTest::mouseClick(&page.AlarmSettings(2).SaveButton(), Qt::LeftButton);
    EXPECT_EQ(ReadAlarmThresholds(dir.File("SoftParameter.ini"), "Alarms MagnetStir2").limit, 550);
    EXPECT_EQ(window->Instruments().Controller(2).AlarmThresholds().limit, 550);
    EXPECT_EQ(window->Instruments().Controller(0).AlarmThresholds().limit, 1000);

    // A remote client set another limit meanwhile: the page shown again shows it, so a
    // Save there keeps it.
    CAlarmThresholds changed = window->Instruments().Controller(2).AlarmThresholds();
    // Set on the controller directly, as a remote client would; the page shown again reads 61.2
    // for 612 tenths.
    changed.limit = 612;
    window->Instruments().Controller(2).SetAlarmThresholds(changed);
    Click(CQuorvelDlg::kWorkPageButton);
    Click(CQuorvelDlg::kSetPageButton);
    EXPECT_EQ(page.AlarmSettings(2).Field(8).FieldText(), QString("61.2"));
}

// Thresholds belong to the instrument, not to its position: with the second of three plates
// forgotten, the third keeps its own at the next start, a plate connected in the forgotten
// one's place starts from the defaults, and the first of each family keeps the section it
// read before. The forgotten plate leaves the alarm chooser, the About page and remote
// control, whose port serves the next one.
TEST_F(ThreeInstruments, ThresholdsFollowTheInstrumentThroughAForgetAndARestart) {
    sim::CSimDevice thirdDevice(std::make_unique<sim::CMagSimModel>(8), {});
    ASSERT_EQ(thirdDevice.Start(), 0);
    // Two remembered plates in the second and third places, and the first-of-family sections:
    // Alarms at 410 and Alarms 2 at 420.
    dir.Write("SoftParameter.ini", "[MagnetStir2]\r\nMS_Port=" + secondDevice.PortPath() +
                                       "\r\nMS_Model=8\r\nMS_Name=Plate B\r\n"
                                       "[MagnetStir3]\r\nMS_Port=" +
                                       thirdDevice.PortPath() +
                                       "\r\nMS_Model=8\r\nMS_Name=Plate C\r\n"
                                       "[Alarms]\r\nLimitOn=1\r\nLimitTenths=410\r\n"
                                       "[Alarms 2]\r\nLimitOn=1\r\nLimitTenths=420\r\n");
    // Both the first and the second station start through the same steps: scan the first device
    // and reconnect the remembered ones, four entries in all.
    const auto start = [&](CQuorvelApp& station) {
        station.g_ExpList.Magnetic()->listPorts = [this] {
            return std::vector<std::string>{magDevice.PortPath()};
        };
        ASSERT_TRUE(ConnectAtStartup(station.g_ExpList, dir.Dir()));
        ASSERT_EQ(station.g_ExpList.Count(), 4);
    };
    // Gives -1 when the limit is off, so an unset threshold is told apart from a value.
    const auto limit = [&](int index) {
        const CAlarmThresholds& t = window->Instruments().Controller(index).AlarmThresholds();
        return t.limitOn ? t.limit : -1;
    };
#ifdef QUORVEL_REMOTE_SERVE
    const int port = FreePort();
    ASSERT_NE(port, 0);
    ASSERT_EQ(WriteRemoteSettings(dir.Dir(), {true, port}), 0);
#endif
    start(app);
    Open();
    EXPECT_EQ(limit(0), 410) << "the first magnetic stirrer's section as before";
    EXPECT_EQ(limit(1), 420) << "the first overhead stirrer's section as before";
    Click(CQuorvelDlg::kSetPageButton);
    CSetDlg& page = window->SetPage();
    // Boxes 2 and 3 get 43.0 and 44.0, their limit switched on and saved: 430 and 440 tenths.
    for (const auto& [index, typed] : {std::pair{2u, "43.0"}, std::pair{3u, "44.0"}}) {
        page.ShowAlarms(index);
        CAlarmSettingsBox& box = page.AlarmSettings(index);
        box.Field(8).SetText(QString::fromLatin1(typed));
        QTest::mouseClick(&box.Switch(3), Qt::LeftButton);  // the limit on
        QTest::mouseClick(&box.SaveButton(), Qt::LeftButton);
    }
    ASSERT_EQ(limit(2), 430) << LastBox().toStdString();
    ASSERT_EQ(limit(3), 440);
#ifdef QUORVEL_REMOTE_SERVE
    ASSERT_TRUE(Listening(port + 1)) << "Plate B is served";
#endif

    Click(CQuorvelDlg::kWorkPageButton);
    CWorkDlg& work = window->WorkPage();
    // The link is toggled off first, because Forget is offered only while not connected.
    ASSERT_EQ(work.Panel(2).ToggleLink(), 0) << LastBox().toStdString();
    work.Forget(2);
    // Forgetting drops the plate's thresholds and its section.
    EXPECT_EQ(limit(2), -1) << "its thresholds went with it";
    EXPECT_EQ(dir.Read("SoftParameter.ini").find("MagnetStir2]"), std::string::npos);
    Click(CQuorvelDlg::kSetPageButton);
    // The chooser keeps the other instruments in tab order, without Plate B.
    EXPECT_EQ(Find<CMyCb>(CSetDlg::kAlarmSelector)->Items(),
              (QStringList{work.InstrumentTitle(0), "Plate C", work.InstrumentTitle(1)}));
    Click(CQuorvelDlg::kAboutButton);
    EXPECT_EQ(window->AboutPage().Info().instrument.indexOf("Plate B"), -1);
    EXPECT_NE(window->AboutPage().Info().instrument.indexOf("Plate C"), -1);
#ifdef QUORVEL_REMOTE_SERVE
    // The forgotten plate's port stops listening while Plate C keeps the port after it; the status
    // still has three lines.
    EXPECT_FALSE(Listening(port + 1)) << "the forgotten plate is served no more";
    EXPECT_TRUE(Listening(port + 2));
    EXPECT_EQ(page.RemoteStatus().size(), 3) << page.RemoteStatus().join('|').toStdString();
#endif

    // Connected through "+" into the forgotten place: the defaults, and the free port.
    Click(CQuorvelDlg::kWorkPageButton);
    // A plate connected into the forgotten place starts with the limit off and is served on the
    // freed port.
    ASSERT_EQ(work.ConnectNew(secondDevice.PortPath(), true, 8), 2) << LastBox().toStdString();
    EXPECT_EQ(limit(2), -1);
#ifdef QUORVEL_REMOTE_SERVE
    EXPECT_TRUE(Listening(port + 1));
    EXPECT_EQ(page.RemoteStatus().size(), 4) << page.RemoteStatus().join('|').toStdString();
#endif
    EXPECT_TRUE(window->CloseStation(false));
    window.reset();
    // Each port is closed so the second station can open them again.
    for (int i = 0; i < app.g_ExpList.Count(); ++i)
        dynamic_cast<CComBase&>(*app.g_ExpList.At(i)).ClosePort();

    // The next start: each of the plates in its own place, with its own thresholds.
    CQuorvelApp again;
    // The second station shares the first one's language, program folder and places.
    again.LangInfo = app.LangInfo;
    again.ProgDir = app.ProgDir;
    again.Places = app.Places;
    start(again);
    // Built without being shown, which is enough to read the controllers' thresholds.
    window = std::make_unique<CQuorvelDlg>(again);
    EXPECT_EQ(limit(0), 410);
    EXPECT_EQ(limit(1), 420);
    // The plate in the forgotten place starts from the defaults, while Plate C reads 440 from its
    // own section.
    EXPECT_EQ(limit(2), -1) << "the plate in the forgotten place";
    EXPECT_EQ(limit(3), 440) << "Plate C";
    window.reset();
}

TEST_F(MainWindow, AnOverheadPortThatNoLongerAnswersIsLeftSilently) {
    COhSExp& ohs = *app.g_ExpList.Overhead();
    ohs.logDir = dir.Dir() + "log/";
    app.g_ExpList.Magnetic()->listPorts = [] { return std::vector<std::string>{}; };
    // The remembered overhead port does not exist.
    dir.Write("SoftParameter.ini", "[OverheadStir]\r\nOS_Port=" + dir.Dir() + "gone\r\n");
    // A port that does not answer is neither listed as unidentified nor reported.
    EXPECT_EQ(ConnectInstruments(app.g_ExpList, dir.Dir()).unidentified.size(), 0u);
    EXPECT_FALSE(ohs.IsPortOpen());
    EXPECT_EQ(ohs.portName, dir.Dir() + "gone") << "still remembered for the next start";
    Open();
    EXPECT_TRUE(tips.shown.empty()) << LastBox().toStdString();
    // Mode 1: not connected, yet no box was shown.
    EXPECT_EQ(FindById<CMyRunStopBt>(&OhsPanel(), COverheadCtrlDlg::kLinkButton)->Mode(), 1);
}

TEST_F(MainWindow, AnInstrumentsTabIsMarkedWhileItsAlarmWaits) {
    Open();
    CWorkDlg& work = window->WorkPage();
    CInstrumentTab& ohsTab = work.Tab(1);
    // A lost-link alarm on the overhead controller adds a warning sign to its tab text and "Alarm"
    // to its description; the magnetic tab is unchanged.
    window->Instruments().OhsController().RaiseAlarm(CAlarmKind::kLinkLost, 30, 0);
    EXPECT_EQ(ohsTab.Text(), QString("Overhead stirrer \u26A0"));
    EXPECT_EQ(ohsTab.accessibleDescription(), QString("Alarm, not connected"));
    EXPECT_EQ(work.Tab(0).Text(), QString("Magnetic stirrer"));
    // Acknowledging through the panel takes the mark off again.
    OhsPanel().Alarms().Acknowledge();
    EXPECT_EQ(ohsTab.Text(), QString("Overhead stirrer"));
    EXPECT_EQ(ohsTab.accessibleDescription(), QString("not connected"));
}

}  // namespace
}  // namespace quorvel
