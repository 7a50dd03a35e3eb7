#pragma once

namespace quorvel {

class CMyBt;
class CMyCb;
class CMyEd;
class CFontSet;

// The design grid of the manual functions, shared by both panels: one row per function,
// columns for its name, set value, actual value, unit and start/stop button.
inline constexpr int kRowHeight = 44;
inline constexpr int kSpeedRow = 250;
inline constexpr int kTimerRow = 418;
inline constexpr int kNameX = 34;
inline constexpr int kSetX = 200;
inline constexpr int kActualX = 404;
inline constexpr int kUnitX = 562;
inline constexpr int kButtonX = 636;

// Shared look of the panels' controls.
inline constexpr int kPanelFontHeight = 18;
inline constexpr int kReadoutFontHeight = 22;

// The application face at a design height (scaled), regular weight.
void SetControlFont(CFontSet& control, int designHeight = kPanelFontHeight);
// A push button on the panel's group background.
void StyleButton(CMyBt& button);
void StyleField(CMyEd& field);
// A drop-down-only selector whose choices post 7054 with tag.
void StyleSelector(CMyCb& selector, int tag);

}  // namespace quorvel
