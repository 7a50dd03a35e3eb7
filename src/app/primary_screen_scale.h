#pragma once

namespace quorvel {

// Stores the primary screen's scale (app/screen_scale.h) in the layout globals of
// widgets/ui_scale.h; without a screen the design values stay.
void ApplyPrimaryScreenScale();

}  // namespace quorvel
