#pragma once

#include <QString>
#include <array>
#include <vector>

#include "engine/control/run_kind.h"
#include "widgets/my_st.h"

namespace quorvel {

// The read-outs of runs whose worker lost the instrument: they say so while it retries
// (wrapped, in a font small enough to fit) and show again what they showed once it
// answers. A read-out that two runs share (a speed run beside a recording) comes back when
// the last of them is back.
class CLinkReadouts {
public:
    // The function's worker retries; its read-outs show text (again, on repeated calls).
    void Lost(CRunKind kind, const std::vector<CMySt*>& readouts, const QString& text);
    // The function's worker reached the instrument again, ended or was stopped.
    void Back(CRunKind kind);
    bool IsLost(CRunKind kind) const { return !lostBy_[IndexOf(kind)].empty(); }

private:
    struct CHeld {
        CMySt* readout;
        QString shown;  // what it showed before, and how
        CLogFont font;
        CStLook look;
        int holders;
    };
    static void ShowFitted(CMySt& readout, const QString& text, const CLogFont& font,
                           const CStLook& look);
    CHeld* Find(const CMySt* readout);

    std::vector<CHeld> held_;
    std::array<std::vector<CMySt*>, kRunKindCount> lostBy_;
};

}  // namespace quorvel
