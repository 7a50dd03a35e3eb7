// Repaint cost of a curve view holding an hour, a day and a week of samples (one a
// second, two lines), against a reference that draws a spline through every point; the
// cost of one live sample; and the memory per point.
//
//   build/bench/curve_bench --benchmark_format=json
//
// Runs on Qt's offscreen platform. A repaint is the view's paint event drawing into an
// image of its size at the device-pixel ratio (what the window system's back buffer is),
// since the offscreen platform's own back buffer ignores the ratio.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "charts/crv_axes_painter.h"
#include "charts/crv_line_painter.h"
#include "charts/crv_panel_setup.h"
#include "charts/gene_crv.h"
#include "widgets/font_faces.h"

namespace {

using namespace quorvel;

constexpr int kHour = 3600, kDay = 86400, kWeek = 604800;
const QSize kViewSize(1000, 360);

// A run of set speeds that change every half hour, and an actual speed that ramps to each
// and wobbles around it.
struct CSpeedRun {
    std::vector<double> set, actual;
};

const CSpeedRun& Run() {
    static const CSpeedRun run = [] {
        CSpeedRun r;
        std::mt19937 random(42);
        std::normal_distribution<double> noise(0, 6);
        const double steps[] = {300, 600, 900, 1200, 1500, 800};
        double actual = 0;
        for (int i = 0; i < kWeek + kDay; ++i) {
            const double set = steps[(i / 1800) % 6];
            actual += std::clamp(set - actual, -40.0, 40.0);
            r.set.push_back(set);
            r.actual.push_back(std::max(0.0, std::round(actual + noise(random))));
        }
        return r;
    }();
    return run;
}

// The panel's speed view holding n samples.
std::unique_ptr<CGeneCrv> MakeView(int samples) {
    auto view = std::make_unique<CGeneCrv>();
    SetUpPanelCrv(*view, CrvPanelView::Speed, 300);
    view->resize(kViewSize);
    for (int i = 0; i < samples; ++i) {
        view->AddSample(0, Run().set[i], false);
        view->AddSample(1, Run().actual[i], false);
    }
    view->show();
    QCoreApplication::processEvents();
    return view;
}

// Repaints the whole widget into an image at the ratio, as often as the benchmark asks.
void Repaint(benchmark::State& state, QWidget& widget, CGeneCrv* view, qreal ratio) {
    QImage image(widget.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        if (view != nullptr) view->RedrawAll();
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}

// The plain way: a new image per paint, every point converted, a spline through all.
class CReferenceView : public QWidget {
public:
    explicit CReferenceView(const CGeneCrv& source) : source_(source) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(source.geometry());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal ratio = devicePixelRatioF();
        QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        DrawAxes(painter, source_.Scale(), source_.Look(), source_.Fonts(), size());
        const CPlotBox box = PlotBoxOf(source_.Look(), width(), height());
        const CPlotMap map(source_.Scale(), box);
        painter.setClipRect(ToRect(box));
        painter.setRenderHint(QPainter::Antialiasing);
        for (int l = 0; l < source_.LineCount(); ++l) {
            const CLineInfo& line = *source_.Line(l);
            std::vector<QPointF> pixels;
            for (size_t i = 0; i < line.Points.Count(); ++i) {
                pixels.emplace_back(map.XToPixel(line.Points.X(i)), map.YToPixel(line.Points.Y(i)));
            }
            painter.setPen(QPen(QColor::fromRgba(line.Color), line.Width));
            painter.drawPath(CardinalSpline(pixels));
        }
        painter.end();
        QPainter(this).drawImage(0, 0, image);
    }

private:
    const CGeneCrv& source_;
};

void BM_RepaintOurs(benchmark::State& state) {
    const auto view = MakeView(static_cast<int>(state.range(0)));
    Repaint(state, *view, view.get(), 1);
}

void BM_RepaintOursRatio2(benchmark::State& state) {
    const auto view = MakeView(static_cast<int>(state.range(0)));
    Repaint(state, *view, view.get(), 2);
}

void BM_RepaintReference(benchmark::State& state) {
    const auto view = MakeView(static_cast<int>(state.range(0)));
    view->hide();
    CReferenceView reference(*view);
    Repaint(state, reference, nullptr, 1);
}

// Memory the view holds for its points: measured by the allocator around the feeding.
void BM_RepaintOursWithMemory(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    const size_t before = mallinfo2().uordblks;
    const auto view = MakeView(samples);
    const size_t withPoints = mallinfo2().uordblks;
    const auto empty = MakeView(0);
    const size_t withEmpty = mallinfo2().uordblks;
    // The second, empty view tells what a view costs without points.
    const double viewBytes = static_cast<double>(withEmpty - withPoints);
    Repaint(state, *view, view.get(), 1);
    state.counters["bytes_per_point"] =
        (static_cast<double>(withPoints - before) - viewBytes) / (2.0 * samples);
}

// One combined sample as the panel handles it for this view: two samples, one repaint.
void BM_LiveSample(benchmark::State& state) {
    int next = static_cast<int>(state.range(0));
    const auto view = MakeView(next);
    struct CPaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    view->installEventFilter(&counter);
    for (auto _ : state) {
        view->AddSample(0, Run().set[next], false);
        view->AddSample(1, Run().actual[next], true);
        QCoreApplication::processEvents();
        ++next;
    }
    view->removeEventFilter(&counter);
    state.counters["paints_per_sample"] =
        static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_RepaintOurs)
    ->Name("CurveRepaint/ours")
    ->Arg(kHour)
    ->Arg(kDay)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintOursWithMemory)
    ->Name("CurveRepaint/ours")
    ->Arg(kWeek)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintReference)
    ->Name("CurveRepaint/reference")
    ->Arg(kHour)
    ->Arg(kDay)
    ->Arg(kWeek)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintOursRatio2)
    ->Name("CurveRepaint/ours_dpr2")
    ->Arg(kDay)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveSample)->Name("CurveLiveSample/ours")->Arg(kDay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontFaces();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
