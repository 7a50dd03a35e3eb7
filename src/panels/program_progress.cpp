/*
 * Keeps the program-progress line and the list's marked row in step with the list's contents and
 * the program clock. Create hooks a listener onto the list, and its change calls are coalesced
 * into one Show on the next event-loop turn. Begin, OnPosition, OnSample and End drive a run, and
 * following_ decides whether Show reads the clock or predicts the rows' duration.
 */
#include "panels/program_progress.h"

#include <QAccessible>
#include <QTimer>
#include <utility>

#include "engine/program/progress_text.h"
#include "grid/my_lst_ctrl.h"
#include "platform/clock.h"
#include "platform/local_time.h"
#include "widgets/lang_text.h"
#include "widgets/text_format.h"

namespace quorvel {

namespace {

constexpr int kProgressName = 288;

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// The list outlives the line (it is made first), but must not call back into it.
CProgramProgress::~CProgramProgress() {
    if (list_ != nullptr) list_->SetContentListener({});
}

void CProgramProgress::Create(QWidget* parent, int id, CMyLstCtrl& list, CPlanOfRows planOfRows,
                              const CProgramClock& clock) {
    line_.Create(parent, id);
    list_ = &list;
    planOfRows_ = std::move(planOfRows);
    clock_ = &clock;
    list.SetContentListener([this] { RowsChanged(); });
}

void CProgramProgress::Style() {
    CStLook look;
    look.textFormat = kTextLeft | kTextVCenter;
    line_.SetLook(look);
    line_.SetTextColor(QColor(0x1F, 0x3B, 0x5C));
}

void CProgramProgress::Refresh() {
    line_.SetCaption(LangText(kProgressName));
    Show();
}

// Opening a program sets every cell: the line is worked out once, after the last of them.
void CProgramProgress::RowsChanged() {
    if (refreshPending_ || following_) return;
    refreshPending_ = true;
    // A zero-delay shot tied to line_ runs after the current batch of cell changes, and
    // refreshPending_ drops further calls until it fires.
    QTimer::singleShot(0, &line_, [this] {
        refreshPending_ = false;
        Show();
    });
}

void CProgramProgress::Begin() {
    // The step resets only on a fresh run, so a Begin during a run does not make the current step
    // count as new.
    if (!following_) step_ = 0;
    following_ = true;
    Show();
}

void CProgramProgress::OnPosition() {
    if (!following_ || !clock_->HasPosition()) return;
    const int step = clock_->Position().step;
    // Steps count from 1 and rows from 0, so step 3 marks row 2.
    const int row = step - 1;
    list_->SetMarkedRow(row);
    const bool newStep = step != step_;
    step_ = step;
    // The list scrolls and the step is announced only when the step changes, so further positions
    // within one step neither jump the list nor repeat the news.
    if (newStep) list_->EnsureRowVisible(row);
    line_.SetNumber({static_cast<double>(step), 1.0, static_cast<double>(clock_->StepCount())});
    Show();
    if (newStep) Announce();
}

// The step is the line's value: its change is news a screen reader passes on.
void CProgramProgress::Announce() {
    QAccessibleValueChangeEvent event(&line_, line_.Number().value);
    QAccessible::updateAccessibility(&event);
}

void CProgramProgress::OnSample() {
    if (following_) Show();
}

void CProgramProgress::End() {
    if (!following_) return;
    following_ = false;
    list_->SetMarkedRow(-1);
    line_.SetNumber({});
    Show();
}

void CProgramProgress::Show() {
    // A run whose clock is not running falls through to the predicted duration.
    if (following_ && clock_->Running()) {
        line_.SetText(FromStd(ProgressLineText(*clock_, MonotonicMs(), NowSeconds())));
    } else if (list_ != nullptr && list_->RowCount() > 0) {
        const CProgramPlan plan = planOfRows_();
        line_.SetText(FromStd(PredictedDurationText(ProgramDurationMs(plan), WaitsFrom(plan))));
    } else {
        line_.SetText(QString());
    }
}

}  // namespace quorvel
