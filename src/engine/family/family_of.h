#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "device/instrument_models.h"
#include "engine/family/instrument_family.h"

namespace quorvel {

// The worker entry points of a family: for each run kind, its C-set and B-set worker.
template <class Exp>
using CWorkerTable = std::array<std::array<int (*)(Exp*), 2>, kRunKindCount>;

// What a family's description does the same way over its own experiment type (Exp): its
// runs and channel, its model and what it has (Second: the flag of its second function),
// its workers, its run data and program files, and the rows of its program, read from
// list cells into the family's row type (Row: Fields strings, in the cells' order).
template <class Exp, auto Second, class Row, size_t Fields>
class CFamilyOf : public CInstrumentFamily {
public:
    CFamilyOf(Exp& exp, const CWorkerTable<Exp>& workers) : exp_(exp), workers_(workers) {}

    std::string ModelName() const override { return ModelNameOf(exp_); }
    void ApplyModel(int index) override { SetModel(exp_, index); }

    // Stirring needs the motor and the second function its part; a recording needs one of
    // them, a program one of them or the timer.
    bool Has(CRunKind kind) const override {
        const bool motor = exp_.hasStir != 0, second = exp_.*Second != 0;
        const bool timer = exp_.hasTimer != 0;
        switch (kind) {
            case CRunKind::kSpeed:
                return motor;
            case CRunKind::kTemp:
                return second;
            case CRunKind::kTimer:
                return timer;
            case CRunKind::kRecord:
                return motor || second;
            case CRunKind::kProgram:
                break;
        }
        return motor || second || timer;
    }

    std::function<int()> Worker(CRunKind kind) override {
        const auto worker = workers_[IndexOf(kind)][exp_.cmdSetB != 0 ? 1 : 0];
        Exp* const exp = &exp_;
        return [worker, exp] { return worker(exp); };
    }

    CExpRuns& Runs() override { return exp_; }
    const CExpRuns& Runs() const override { return exp_; }
    CFrameComProc& Channel() override { return exp_; }
    const CFrameComProc& Channel() const override { return exp_; }
    int ModelIndex() const override { return exp_.modelIndex; }
    void StoreSample(const CRunSample& sample) override { exp_.AppendSample(sample); }
    size_t SampleCount() const override { return exp_.TimeLog.size(); }
    CRunSample SampleAt(size_t i) const override { return exp_.SampleAt(i); }
    int OpenProgram(const std::string& path) override { return exp_.LoadProgram(path); }

    int StoreRequest(CRunKind kind, const CRunRequest& request, std::string* complaint) override {
        const int check = kind == CRunKind::kTimer ? StoreTime(request, complaint)
                                                   : StoreSetting(kind, request, complaint);
        if (check == 0) complaint->clear();
        return check == 0 ? 0 : 1;
    }

protected:
    // Stores and checks the family's own values of a speed or heating start: the check's
    // result (0 fine), with its complaint.
    virtual int StoreSetting(CRunKind kind, const CRunRequest& request, std::string* complaint) = 0;

    // The rows of the cells; a missing cell is empty.
    static std::vector<Row> RowsOf(const CProgramCells& cells) {
        std::vector<Row> rows;
        rows.reserve(cells.size());
        for (const auto& row : cells)
            rows.push_back(RowOf(row, std::make_index_sequence<Fields>{}));
        return rows;
    }

    Exp& exp_;

private:
    int StoreTime(const CRunRequest& request, std::string* complaint) {
        exp_.SetTimeText(request.hours, request.minutes);
        const int check = exp_.CheckTime();
        *complaint = exp_.GetTimeErr();
        return check;
    }

    const CWorkerTable<Exp>& workers_;

    template <size_t... I>
    static Row RowOf(const std::vector<std::string>& cells, std::index_sequence<I...>) {
        return Row{(I < cells.size() ? cells[I] : std::string())...};
    }
};

}  // namespace quorvel
