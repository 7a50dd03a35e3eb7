#pragma once

namespace quorvel {

class CGeneCrv;

// The curve views of the control panels.
enum class CrvPanelView {
    Speed,        // set and shown speed, both families
    Temperature,  // set and shown temperature of the magnetic stirrer
    Auxiliary,    // the overhead stirrer's second channel, one line
};

// Configures a freshly made view as the panels show it, with the current layout scale
// factors; timeSpan is the experiment's curve time span in seconds.
void SetUpPanelCrv(CGeneCrv& view, CrvPanelView kind, int timeSpan);

}  // namespace quorvel
