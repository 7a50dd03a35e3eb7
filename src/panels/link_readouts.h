#pragma once

#include <QString>
#include <array>
#include <vector>

#include "panels/state_codes.h"
#include "widgets/my_st.h"

namespace quorvel {

// The read-outs of runs whose worker lost the instrument: they say so while it retries
// (wrapped, in a font small enough to fit) and show again what they showed once it
// answers. A read-out that two runs share (a speed run beside a recording) comes back when
// the last of them is back.
class CLinkReadouts {
public:
    // The group's worker retries; its read-outs show text (again, on repeated calls).
    void Lost(CPanelGroup group, const std::vector<CMySt*>& readouts, const QString& text);
    // The group's worker reached the instrument again, ended or was stopped.
    void Back(CPanelGroup group);
    bool IsLost(CPanelGroup group) const { return !lostBy_[Index(group)].empty(); }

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
    static size_t Index(CPanelGroup group) { return static_cast<size_t>(group); }
    CHeld* Find(const CMySt* readout);

    std::vector<CHeld> held_;
    std::array<std::vector<CMySt*>, kPanelGroupCount> lostBy_;
};

}  // namespace quorvel
