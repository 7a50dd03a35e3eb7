#pragma once

namespace quorvel {

class CMyCb;
class CMyEd;
class CFontSet;

// Shared look of the panels' controls.
inline constexpr int kPanelFontHeight = 18;
inline constexpr int kReadoutFontHeight = 22;

// The application face at a design height (scaled), regular weight.
void SetControlFont(CFontSet& control, int designHeight = kPanelFontHeight);
void StyleField(CMyEd& field);
// A drop-down-only selector whose choices post 7054 with tag.
void StyleSelector(CMyCb& selector, int tag);

}  // namespace quorvel
