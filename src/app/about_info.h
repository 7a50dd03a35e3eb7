#pragma once

#include <functional>

#include "app/about_dlg.h"

namespace quorvel {

class CQuorvelApp;

// The facts of the About page as they stand now; listed tells which instruments (by their
// index in the experiment list) are the station's still, not forgotten.
CAboutInfo GatherAboutInfo(const CQuorvelApp& app, const std::function<bool(int)>& listed);

}  // namespace quorvel
