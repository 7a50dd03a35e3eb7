#pragma once

namespace quorvel {

class CQuorvelApp;

// Finds the instrument while a notice says so, then runs the main window until it closes.
// SIGTERM and SIGINT close it through its close path, without the question.
void RunMainWindow(CQuorvelApp& app);

}  // namespace quorvel
