#pragma once

#include <functional>
#include <string>
#include <vector>

#include "widgets/my_drop_ed.h"

namespace quorvel {

// The port selector of a connection strip. Its list is read afresh each time it opens, so
// an adapter plugged in or pulled out since is offered as it is now.
class CPortSelector : public CMyCb {
public:
    using CMyCb::CMyCb;

    // The ports to offer, in order; ListSerialPorts() when not set.
    std::function<std::vector<std::string>()> listPorts;

    // Reads the list again. The port shown stays chosen while it is offered (prefer: the
    // port to choose instead when given); otherwise the first port, or none.
    void Refill(const std::string& prefer = {});
    // The port chosen, empty for none.
    std::string ChosenPort() const;

    void ToggleDropDown() override;
};

}  // namespace quorvel
