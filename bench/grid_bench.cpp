// Time to fill the step list with a long program and to paste a long clipboard into it,
// each followed by one paint of the visible rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>

#include "grid/my_edit_lst.h"
#include "grid/step_list_setup.h"
#include "widgets/font_faces.h"

namespace {

using namespace quorvel;

constexpr int kRows = 10000;

void MakeList(CMyEditLst& list) {
    list.resize(1100, 420);
    SetUpMagStepList(list, {100, 1500, 0, 340});
}

void Paint(CMyEditLst& list) {
    QImage image(list.size(), QImage::Format_ARGB32_Premultiplied);
    list.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

// Program to list: one row per step, as the panel fills it after opening a file.
void BM_FillRows(benchmark::State& state) {
    for (auto _ : state) {
        CMyEditLst list;
        MakeList(list);
        for (int row = 0; row < kRows; ++row) {
            list.InsertRow(row);
            list.SetCellText(QString::number(row + 1), row, kMagColStep, false);
            list.SetCellText(QStringLiteral("00:05:00"), row, kMagColRunTime, false);
            list.SetCellText(QString::number(200 + row % 1000), row, kMagColSpeed, false);
            list.SetCellText(QStringLiteral("45.0"), row, kMagColTemp, false);
            list.SetCellText(QStringLiteral("00:00:30"), row, kMagColRestTime, false);
            list.SetCellText(QStringLiteral("1"), row, kMagColCycles, false);
        }
        Paint(list);
        if (list.RowCount() != kRows) state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_FillRows)->Unit(benchmark::kMillisecond);

QString ClipboardLines(int lines) {
    QString text;
    for (int i = 0; i < lines; ++i)
        text +=
            QStringLiteral("%1/00:05:00/%2/45.0/00:00:30/1/\r\n").arg(i + 1).arg(200 + i % 1000);
    return text;
}

// lines on the clipboard, pasted into an empty list.
void PasteLines(benchmark::State& state, int lines) {
    QGuiApplication::clipboard()->setText(ClipboardLines(lines));
    for (auto _ : state) {
        CMyEditLst list;
        MakeList(list);
        if (list.PasteRows() != 0) state.SkipWithError("paste failed");
        Paint(list);
        if (list.RowCount() != std::min(lines, CGridModel::kMaxPasteRows))
            state.SkipWithError("wrong row count");
    }
}

void BM_Paste10000Lines(benchmark::State& state) {
    PasteLines(state, kRows);
}
BENCHMARK(BM_Paste10000Lines)->Unit(benchmark::kMillisecond);

// 800,000 lines: only the first 10,000 become rows.
void BM_Paste800000Lines(benchmark::State& state) {
    PasteLines(state, 800000);
}
BENCHMARK(BM_Paste800000Lines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontFaces();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
