// Window-thread cost of the two repaints a control panel makes most often: one read-out
// update and one caret blink, on a 1920 x 1030 window whose page holds about as many
// controls as a panel. Each figure includes the repaint the change causes; the counters
// say how many paint events of the changed control, the page and the window it took.
// The argument is the number of instrument pages: 1, or 8 stacked pages with a tab each
// and "+" in the band, the first shown, as a station with eight instruments; there a
// read-out of a hidden page is updated too (Repaint/hidden_readout).
//
//   build/bench/repaint_bench --benchmark_format=json
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QTimerEvent>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "widgets/font_faces.h"
#include "widgets/my_base_dlg.h"
#include "widgets/my_bt.h"
#include "widgets/my_check_bt.h"
#include "widgets/my_dlg_size_bt.h"
#include "widgets/my_drop_ed.h"
#include "widgets/my_ed.h"
#include "widgets/my_run_stop_bt.h"
#include "widgets/my_st.h"
#include "widgets/text_format.h"
#include "widgets/ui_scale.h"

namespace {

using namespace quorvel;

// Counts the paint events a widget receives.
class CPaintCounter : public QObject {
public:
    // Installs this object as an event filter on the widget, so every event sent to the widget
    // reaches eventFilter first. One counter watching several widgets would sum their paints.
    void Watch(QWidget* watched) { watched->installEventFilter(this); }
    long count = 0;

protected:
    // Returns false so the event still reaches the widget, which paints as it would unwatched; the
    // filter only counts. Only delivered QEvent::Paint events count, so several updates that end
    // in one paint count once.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// Four groups of set values as a panel lays them out: captions on the page, fields,
// read-outs, start/stop buttons and check buttons.
class CBenchPage : public CMyBaseDlg {
public:
    CBenchPage() : CMyBaseDlg(Kind::ChildPage) {}

    // These return the first read-out and field, the ones the rig watches and the benchmarks
    // change; they index without a check, so the page's children must already exist.
    CMySt& Readout() { return *readouts_[0]; }
    CMyEd& Field() { return *fields_[0]; }

protected:
    // Each of the four groups gets three captions, three fields, two read-outs, a start/stop and a
    // plain button, one check button and one selector, 48 children in all. Each id is its kind's
    // base plus the vector's size before the push, so captions get 100 to 111, fields 200 to 211,
    // read-outs 300 to 307, buttons 400 to 407, checks 500 to 503 and selectors 600 to 603.
    void CreateChildren() override {
        for (int group = 0; group < 4; ++group) {
            for (int i = 0; i < 3; ++i) {
                captions_.push_back(std::make_unique<CMySt>(this, 100 + captions_.size()));
                fields_.push_back(std::make_unique<CMyEd>(this, 200 + fields_.size()));
            }
            readouts_.push_back(std::make_unique<CMySt>(this, 300 + readouts_.size()));
            readouts_.push_back(std::make_unique<CMySt>(this, 300 + readouts_.size()));
            buttons_.push_back(std::make_unique<CMyRunStopBt>(this, 400 + buttons_.size()));
            buttons_.push_back(std::make_unique<CMyBt>(this, 400 + buttons_.size()));
            checks_.push_back(std::make_unique<CMyCheckBt>(this, 500 + checks_.size()));
            selectors_.push_back(std::make_unique<CMyCb>(this, 600 + selectors_.size()));
        }
    }

    // The read-outs start as "1198 rpm", and UpdateReadouts first sets "1100 rpm", so every timed
    // update is a real change of text.
    void StyleChildren() override {
        CStLook readout;
        readout.roundedBackground = true;
        readout.textFormat |= kTextCenter;
        for (auto& label : readouts_) {
            label->SetLook(readout);
            label->SetFont(g_FontFace, ScaleXY(26), 600);
            label->SetTextColor(Qt::white);
            label->SetText(QStringLiteral("1198 rpm"));
        }
        for (auto& label : captions_) {
            label->SetFont(g_FontFace, ScaleXY(18), 400);
            label->SetText(QStringLiteral("Set speed"));
        }
        for (auto& field : fields_) {
            field->SetFont(g_FontFace, ScaleXY(18), 400);
            field->SetText(QStringLiteral("1200.00"));
        }
        CBtLook look;
        look.background = qRgb(255, 255, 255);
        for (auto& button : buttons_) {
            button->SetLook(look);
            button->SetFont(g_FontFace, ScaleXY(18), 400);
            button->SetText(QStringLiteral("Export"));
        }
        for (auto& check : checks_)
            check->SetText(QStringLiteral("Record"));
        for (auto& selector : selectors_) {
            selector->SetFont(g_FontFace, ScaleXY(18), 400);
            selector->SetItems({QStringLiteral("Mode 1"), QStringLiteral("Mode 2")});
            selector->SetDropDownOnly(true);
            selector->SelectItem(0);
        }
    }

    // Groups sit 470 apart from x 40, so group 2 starts at 980; fields sit 170 right of their
    // captions, and second read-outs and buttons sit 210 right. Rows run at y 40, 100 and 160 for
    // fields, 240 for read-outs, 330 for buttons and 400 for checks and selectors. The last group
    // ends at 40 + 3 * 470 + 410 = 1860, inside the 1920-wide page.
    void LayoutChildren() override {
        CMyBaseDlg::LayoutChildren();
        for (int group = 0; group < 4; ++group) {
            const int x = 40 + group * 470;
            for (int i = 0; i < 3; ++i) {
                PlaceChild(captions_[group * 3 + i].get(), x, 40 + i * 60, 160, 40);
                PlaceChild(fields_[group * 3 + i].get(), x + 170, 40 + i * 60, 240, 40);
            }
            PlaceChild(readouts_[group * 2].get(), x, 240, 200, 60);
            PlaceChild(readouts_[group * 2 + 1].get(), x + 210, 240, 200, 60);
            PlaceChild(buttons_[group * 2].get(), x, 330, 200, 50);
            PlaceChild(buttons_[group * 2 + 1].get(), x + 210, 330, 200, 50);
            PlaceChild(checks_[group].get(), x, 400, 200, 30);
            PlaceChild(selectors_[group].get(), x + 210, 400, 200, 40);
        }
        ComputeRegion();
    }

    // Only direct children are shown, the widgets this page created, not widgets nested inside
    // them.
    void ShowChildren() override {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->show();
    }

    // The group captions are drawn into the page's background rather than made as widgets, at y
    // 480 below the controls, so any repaint of the page draws them again.
    void DrawBackground(QPainter& painter) override {
        for (int group = 0; group < 4; ++group) {
            DrawFormattedText(painter, ScaleRect(40 + group * 470, 480, 400, 40),
                              QStringLiteral("Group %1").arg(group + 1),
                              kTextVCenter | kTextSingleLine);
        }
    }

private:
    std::vector<std::unique_ptr<CMySt>> captions_;
    std::vector<std::unique_ptr<CMyEd>> fields_;
    std::vector<std::unique_ptr<CMySt>> readouts_;
    std::vector<std::unique_ptr<CMyBt>> buttons_;
    std::vector<std::unique_ptr<CMyCheckBt>> checks_;
    std::vector<std::unique_ptr<CMyCb>> selectors_;
};

// The main window: a gradient caption band with its title, caption buttons and a tab per
// page, and the pages below it, the first shown.
class CBenchWindow : public CMyBaseDlg {
public:
    // With more than one page it makes pageCount + 1 tab buttons, the last one "+"; for 8 pages
    // that is 9 tabs. With one page the loop condition is false at once, and the window has no
    // tabs.
    explicit CBenchWindow(int pageCount) : CMyBaseDlg(Kind::Popup) {
        setWindowFlag(Qt::FramelessWindowHint);
        for (int i = 0; i < pageCount; ++i)
            pages_.push_back(std::make_unique<CBenchPage>());
        // "+" after the instruments' tabs.
        for (int i = 0; pageCount > 1 && i <= pageCount; ++i)
            tabs_.push_back(std::make_unique<CMyBt>());
    }

    // Page does no bounds check; callers pass 0 or PageCount() - 1.
    CBenchPage& Page(int index) { return *pages_[index]; }
    int PageCount() const { return static_cast<int>(pages_.size()); }

protected:
    // The fixed 1920 x 1030 size matches the 72-high band plus the 958-high pages placed in
    // LayoutChildren.
    void PlaceWindow() override { setGeometry(0, 0, 1920, 1030); }

    // Pages are made in the constructor and only get this window as parent here. Tabs take ids
    // from 1080 upward, the size buttons 1071 to 1073 with kinds 1 to 3, and the title 1070.
    void CreateChildren() override {
        for (auto& page : pages_)
            page->setParent(this);
        for (size_t i = 0; i < tabs_.size(); ++i)
            tabs_[i]->Create(this, 1080 + static_cast<int>(i));
        for (int kind = 0; kind < 3; ++kind) {
            sizeButtons_[kind].Create(this, 1071 + kind);
            sizeButtons_[kind].SetKind(kind + 1);
        }
        title_.Create(this, 1070);
    }

    // Tab i reads "Plate i+1" except the last, which reads "+". Each page's InitDialog runs here,
    // after CreateChildren has given the page this window as parent.
    void StyleChildren() override {
        title_.SetFont(g_FontFace, ScaleXY(24), 400);
        title_.SetTextColor(Qt::white);
        title_.SetText(QStringLiteral("Quorvel station"));
        CBtLook look;
        look.captureBackground = true;
        look.textFormat = kTextCenter | kTextVCenter | kTextSingleLine | kTextEndEllipsis;
        for (size_t i = 0; i < tabs_.size(); ++i) {
            tabs_[i]->SetLook(look);
            tabs_[i]->SetFont(g_FontFace, ScaleXY(22), 400);
            tabs_[i]->SetText(i + 1 < tabs_.size() ? QStringLiteral("Plate %1").arg(i + 1)
                                                   : QStringLiteral("+"));
        }
        for (auto& page : pages_)
            page->InitDialog();
    }

    // Tabs are 98 wide with a 106 step from x 540, so the ninth tab spans 1388 to 1486, clear of
    // the size buttons at 1740, 1800 and 1860. Every page gets the same rectangle below the band,
    // so the pages lie stacked on top of each other.
    void LayoutChildren() override {
        CMyBaseDlg::LayoutChildren();
        PlaceChild(&title_, 40, 0, 440, 72);
        for (size_t i = 0; i < tabs_.size(); ++i)
            PlaceChild(tabs_[i].get(), 540 + static_cast<int>(i) * 106, 22, 98, 50);
        for (int kind = 0; kind < 3; ++kind)
            PlaceChild(&sizeButtons_[kind], 1740 + kind * 60, 0, 60, 40);
        for (auto& page : pages_)
            PlaceChild(page.get(), 0, 72, 1920, 958);
        ComputeRegion();
    }

    // Only page 0 is visible; the rest stay hidden, which is the case Repaint/hidden_readout
    // measures.
    void ShowChildren() override {
        title_.show();
        for (CMyDlgSizeBt& button : sizeButtons_)
            button.show();
        for (auto& tab : tabs_)
            tab->show();
        for (size_t i = 0; i < pages_.size(); ++i)
            pages_[i]->setVisible(i == 0);
    }

    // Only the band, the top ScaleY(72) rows, is filled, with a gradient running left to right
    // across the window's width.
    void DrawBackground(QPainter& painter) override {
        const QRect band(0, 0, width(), ScaleY(72));
        QLinearGradient gradient(band.topLeft(), band.topRight());
        gradient.setColorAt(0, QColor(0x24, 0x4C, 0x84));
        gradient.setColorAt(1, QColor(0x42, 0xA6, 0xBE));
        painter.fillRect(band, gradient);
    }

private:
    std::vector<std::unique_ptr<CBenchPage>> pages_;
    std::vector<std::unique_ptr<CMyBt>> tabs_;
    CMySt title_;
    std::array<CMyDlgSizeBt, 3> sizeButtons_;
};

// The window on screen, active, with the first field focused.
class CBenchRig {
public:
    // Counters watch the window, page 0, its first read-out and field, and the last page's first
    // read-out. With one page the last page is page 0, so hiddenPaints and readoutPaints watch the
    // same read-out. Paints from show and Activate come before Watch, so they are not counted.
    explicit CBenchRig(int pageCount) : window(pageCount) {
        window.show();
        Activate();
        windowPaints.Watch(&window);
        pagePaints.Watch(&window.Page(0));
        readoutPaints.Watch(&window.Page(0).Readout());
        fieldPaints.Watch(&window.Page(0).Field());
        hiddenPaints.Watch(&window.Page(window.PageCount() - 1).Readout());
    }

    // The window in front with the shown page's first field focused (another rig's window
    // may have been in front).
    void Activate() {
        // Waits at most 2000 ms for the window to become active, processing events meanwhile, and
        // carries on even if it never does. BeginEdit on the field and the Settle after it come
        // before any timing, so their paints are done before a benchmark starts.
        window.activateWindow();
        QElapsedTimer waited;
        waited.start();
        while (!window.isActiveWindow() && waited.elapsed() < 2000)
            QCoreApplication::processEvents();
        window.Page(0).Field().BeginEdit();
        Settle();
    }

    // Delivers the pending update requests, which paint what was marked dirty.
    static void Settle() { QCoreApplication::sendPostedEvents(); }

    // Called after Rig's Activate and right before each benchmark loop, so only the loop's paints
    // are counted.
    void Reset() {
        windowPaints.count = pagePaints.count = readoutPaints.count = fieldPaints.count = 0;
        hiddenPaints.count = 0;
    }

    // Reports paints per iteration: 300 window paints over 100 iterations give window_paints = 3.
    // The control counter is passed in because it differs per benchmark.
    void Report(benchmark::State& state, const CPaintCounter& control) const {
        const double runs = static_cast<double>(state.iterations());
        state.counters["control_paints"] = static_cast<double>(control.count) / runs;
        state.counters["window_paints"] = static_cast<double>(windowPaints.count) / runs;
        state.counters["page_paints"] = static_cast<double>(pagePaints.count) / runs;
    }

    CBenchWindow window;
    CPaintCounter windowPaints;
    CPaintCounter pagePaints;
    CPaintCounter readoutPaints;
    CPaintCounter fieldPaints;
    CPaintCounter hiddenPaints;
};

// One rig per page count, made on first use and brought to the front.
CBenchRig& Rig(int pageCount) {
    // Indexed by page count, so counts 0 to 8 fit and at() throws on others. Rigs live until exit
    // and are shared between benchmarks with the same count; each use calls Activate, because
    // another rig's window may be in front.
    static std::array<std::unique_ptr<CBenchRig>, 9> rigs;
    auto& rig = rigs.at(static_cast<size_t>(pageCount));
    if (!rig) rig = std::make_unique<CBenchRig>(pageCount);
    rig->Activate();
    return *rig;
}

// value++ % 200 cycles the text through 1100 to 1299 rpm, so consecutive texts always differ, the
// wrap from 1299 to 1100 included. Settle runs inside the timed loop, so each iteration's time
// includes the repaint the change causes.
void UpdateReadouts(benchmark::State& state, CBenchRig& rig, CMySt& readout,
                    const CPaintCounter& counted) {
    rig.Reset();
    int value = 0;
    for (auto _ : state) {
        readout.SetText(QStringLiteral("%1 rpm").arg(1100 + value++ % 200));
        CBenchRig::Settle();
    }
    rig.Report(state, counted);
}

// range(0) is the page count, 1 or 8, registered below.
void BM_Readout(benchmark::State& state) {
    CBenchRig& rig = Rig(static_cast<int>(state.range(0)));
    UpdateReadouts(state, rig, rig.window.Page(0).Readout(), rig.readoutPaints);
}
BENCHMARK(BM_Readout)->Name("Repaint/readout")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// Registered only for 8 pages, where the last page is hidden; the paints are counted on that
// page's read-out.
void BM_HiddenReadout(benchmark::State& state) {
    CBenchRig& rig = Rig(static_cast<int>(state.range(0)));
    CBenchPage& hidden = rig.window.Page(rig.window.PageCount() - 1);
    UpdateReadouts(state, rig, hidden.Readout(), rig.hiddenPaints);
}
BENCHMARK(BM_HiddenReadout)->Name("Repaint/hidden_readout")->Arg(8)->Unit(benchmark::kMillisecond);

// Takes the first timer registered on the field, started by BeginEdit in Activate, as the caret's;
// it skips with an error if there is none. Each iteration sends a timer event with that id
// straight to the field instead of waiting for the timer, so one iteration is exactly one blink
// plus its repaint.
void BM_Caret(benchmark::State& state) {
    CBenchRig& rig = Rig(static_cast<int>(state.range(0)));
    CMyEd& field = rig.window.Page(0).Field();
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&field);
    if (timers.isEmpty()) {
        state.SkipWithError("the field shows no caret");
        return;
    }
    const int caretTimer = timers.front().timerId;
    rig.Reset();
    for (auto _ : state) {
        QTimerEvent blink(caretTimer);
        QCoreApplication::sendEvent(&field, &blink);
        CBenchRig::Settle();
    }
    rig.Report(state, rig.fieldPaints);
}
BENCHMARK(BM_Caret)->Name("Repaint/caret")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

// The offscreen platform is set only when none is given, so a chosen platform is kept. The
// QApplication and the fonts must exist before the first benchmark builds a rig. Unrecognised
// arguments left after Initialize make the program exit with 1.
int main(int argc, char** argv) {
    // Painting needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quorvel::InstallFontFaces();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
