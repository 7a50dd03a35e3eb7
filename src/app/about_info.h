#pragma once

#include "app/about_dlg.h"

namespace quorvel {

class CQuorvelApp;

// The facts of the About page as they stand now.
CAboutInfo GatherAboutInfo(const CQuorvelApp& app);

}  // namespace quorvel
