#pragma once

namespace quorvel {

// Lets assistive technology see the owner-drawn controls as what they are: push button,
// check button (with its state), label, text field or selector, each named by its caption
// or by what its glyph does. Safe to call any number of times; the controls call it.
void InstallControlAccessibility();

}  // namespace quorvel
