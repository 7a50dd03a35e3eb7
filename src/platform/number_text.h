#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel {

// The decimal number at the start of a text, as the C library's atof reads it: leading
// blanks, sign, digits, point, digits, exponent, up to the first other character. No
// number at the start reads as 0.0; so do "inf", "nan" and hexadecimal forms. A number
// beyond the range of a double reads as +-HUGE_VAL.
double LeadingDecimal(std::string_view text);

// The whole number at the start of a text as atoi reads it: leading blanks, sign, digits up
// to the first other character; 0 when there is none; clamped to the 32-bit range.
int32_t LeadingInteger(std::string_view text);

// The same read as an unsigned 32-bit number the way strtoul reads it: a minus sign wraps
// (so "-1" is 4294967295) and a number too big for 32 bits reads as 4294967295.
uint32_t LeadingUnsigned(std::string_view text);

}  // namespace quorvel
