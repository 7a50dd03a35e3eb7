#pragma once

namespace quorvel {

class CExpList;

// Connects the magnetic experiment (the first of the list) as the main window does when it
// is created: every listed port is probed, the model identified, and a problem reported in
// the message box. False when the main window must not open: its traffic log could not be
// created (the message names the log folder).
bool ConnectAtStartup(CExpList& experiments);

}  // namespace quorvel
