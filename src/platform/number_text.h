#pragma once

#include <string_view>

namespace quorvel {

// The decimal number at the start of a text, as the C library's atof reads it: leading
// blanks, sign, digits, point, digits, exponent, up to the first other character. No
// number at the start reads as 0.0; so do "inf", "nan" and hexadecimal forms. A number
// beyond the range of a double reads as +-HUGE_VAL.
double LeadingDecimal(std::string_view text);

}  // namespace quorvel
