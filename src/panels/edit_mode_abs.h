#pragma once

namespace quorvel {

// Whoever shows run states: the main window, the pages and the panels. A state code
// travels down this chain only, so no panel touches another panel's controls.
class CEditModeAbs {
public:
    virtual ~CEditModeAbs() = default;
    // 1 the code equals the current one (nothing done); 2 code 0 (stored only); 0 applied.
    virtual int SetEditMode(int code, bool redraw) = 0;
};

}  // namespace quorvel
