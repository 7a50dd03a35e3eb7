/*
 * Takes the unfinished runs from the folder and shows one notice for each, naming the instrument
 * when known, the start, the sample count and the CSV path. Each notice's action button calls
 * openFolder with the folder.
 */
#include "app/unfinished_runs_notice.h"

#include <algorithm>
#include <climits>

#include "engine/journal/unfinished_runs.h"
#include "language/text_ids.h"
#include "widgets/lang_text.h"
#include "widgets/my_tip_dlg.h"

namespace quorvel {

namespace {

constexpr int kInstrumentText = 509;

}  // namespace

int ShowUnfinishedRuns(const std::string& folder,
                       const std::function<bool(const std::string&)>& openFolder) {
    const std::vector<CUnfinishedRun> runs = TakeUnfinishedRuns(folder);
    for (const CUnfinishedRun& run : runs) {
        // The sample count is clamped to INT_MAX because it is formatted here as an int.
        const int samples = static_cast<int>(std::min<int64_t>(run.samples, INT_MAX));
        // A run without an instrument name gets no instrument line.
        const QString instrument = run.instrument.empty()
                                       ? QString()
                                       : LangFormat(kInstrumentText, {run.instrument}) + '\n';
        const QString text = instrument + LangFormat(kTextUnfinishedRun, {run.started, samples}) +
                             QLatin1Char('\n') + QString::fromStdString(run.csvPath);
        if (CMyTipDlg::ShowNoticeWithAction(text, LangText(kTextOpenFolder)) ==
            CMyTipDlg::kAction) {
            openFolder(folder);
        }
    }
    // Counts every run taken, whether or not the operator opened the folder.
    return static_cast<int>(runs.size());
}

}  // namespace quorvel
