#pragma once

#include <cstdint>
#include <functional>

#include "engine/program/program_clock.h"
#include "widgets/my_st.h"

namespace quorvel {

class CMyLstCtrl;

// The line near the program's start/stop button and the running step's row in the list.
// Before a run the line shows the predicted duration of the rows as they stand (after
// every change of the list); during a run where the program is and when it ends, as the
// controller's program clock follows it; when the run ends, the duration again and no row
// marked.
// Assistive technology reads the line as "Program progress" with its text as description
// and, during a run, the step as its value, whose change it is told of.
class CProgramProgress {
public:
    using CPlanOfRows = std::function<CProgramPlan()>;

    CProgramProgress() = default;
    ~CProgramProgress();
    CProgramProgress(const CProgramProgress&) = delete;
    CProgramProgress& operator=(const CProgramProgress&) = delete;

    // The line as a child of parent with window id `id`, following the rows of list and,
    // during a run, the program clock.
    void Create(QWidget* parent, int id, CMyLstCtrl& list, CPlanOfRows planOfRows,
                const CProgramClock& clock);
    CMySt& Line() { return line_; }
    const CMySt& Line() const { return line_; }
    void Style();
    // After a language switch or a model change: the line in the new terms.
    void Refresh();

    // A program runs (again); its clock has begun.
    void Begin();
    // The clock reached a new phase, or took a sample.
    void OnPosition();
    void OnSample();
    void End();

private:
    void RowsChanged();
    void Show();
    // Tells assistive technology the line's text as news (a new step).
    void Announce();

    CMySt line_;
    CMyLstCtrl* list_ = nullptr;
    CPlanOfRows planOfRows_;
    const CProgramClock* clock_ = nullptr;
    bool following_ = false;  // a run, from its start to its end
    int step_ = 0;            // the step shown, 0 before the first phase
    bool refreshPending_ = false;
};

}  // namespace quorvel
