#pragma once

namespace quorvel {

class CQuorvelApp;

// The main window of this build: connects the magnetic stirrer at creation and shows the
// station's title band and the instrument it found. Runs until the operator closes it.
void RunPlaceholderMainWindow(CQuorvelApp& app);

}  // namespace quorvel
