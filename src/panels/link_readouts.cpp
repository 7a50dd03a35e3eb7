#include "panels/link_readouts.h"

#include <algorithm>

namespace quorvel {

void CLinkReadouts::Lost(CPanelGroup group, const std::vector<CMySt*>& readouts,
                         const QString& text) {
    std::vector<CMySt*>& mine = lostBy_[Index(group)];
    if (!mine.empty()) {
        for (CMySt* readout : mine)
            readout->SetText(text);  // the language may have changed
        return;
    }
    for (CMySt* readout : readouts) {
        if (CHeld* held = Find(readout)) {
            ++held->holders;
        } else {
            held_.push_back({readout, readout->Text(), 1});
        }
        readout->SetText(text);
        mine.push_back(readout);
    }
}

void CLinkReadouts::Back(CPanelGroup group) {
    std::vector<CMySt*>& mine = lostBy_[Index(group)];
    for (CMySt* readout : mine) {
        CHeld* held = Find(readout);
        if (--held->holders > 0) continue;
        readout->SetText(held->shown);
        held_.erase(held_.begin() + (held - held_.data()));
    }
    mine.clear();
}

CLinkReadouts::CHeld* CLinkReadouts::Find(const CMySt* readout) {
    const auto it = std::find_if(held_.begin(), held_.end(),
                                 [readout](const CHeld& h) { return h.readout == readout; });
    return it == held_.end() ? nullptr : &*it;
}

}  // namespace quorvel
