/*
 * Reads the number at the start of a text the way atoi, strtoul and atof do. The two integer reads
 * share ReadLeadingDigits, and each clamps or wraps its saturated magnitude. The decimal read
 * measures the number with DecimalNumberLength, hands the unsigned digits to std::from_chars and
 * puts the sign back itself.
 */
#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace quorvel {

namespace {

bool IsDigit(std::string_view s, size_t i) {
    return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

size_t SkipDigits(std::string_view s, size_t i) {
    while (IsDigit(s, i))
        ++i;
    return i;
}

// Length of the decimal number at the start of s (sign included); 0 when there is none.
size_t DecimalNumberLength(std::string_view s) {
    size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    const size_t intEnd = SkipDigits(s, i);
    size_t end = intEnd;
    size_t fractionDigits = 0;
    if (end < s.size() && s[end] == '.') {
        const size_t fractionEnd = SkipDigits(s, end + 1);
        fractionDigits = fractionEnd - end - 1;
        end = fractionEnd;
    }
    // A digit is needed before or after the point: ".e5" and "-" give 0, "5." gives 2 and
    // "-12.5e3x" gives 7.
    if (intEnd == i && fractionDigits == 0) return 0;
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        size_t exp = end + 1;
        if (exp < s.size() && (s[exp] == '+' || s[exp] == '-')) ++exp;
        // The exponent counts only when a digit follows it, so "1e+" stops at 1.
        if (IsDigit(s, exp)) end = SkipDigits(s, exp);
    }
    return end;
}

// Out of range either way: below the smallest double or above the largest.
bool IsTiny(std::string_view number) {
    // Called only when from_chars reported a range error. A negative exponent or an all-zero whole
    // part means the value fell below the smallest double; anything else means it is too large.
    const size_t e = number.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-') return true;
    const std::string_view whole = number.substr(0, std::min(number.find('.'), e));
    return whole.find_first_not_of('0') == std::string_view::npos;
}

// Sign and magnitude of the leading digits, the magnitude saturating at 2^32.
struct CLeadingDigits {
    bool negative = false;
    uint64_t magnitude = 0;
};

CLeadingDigits ReadLeadingDigits(std::string_view text) {
    CLeadingDigits d;
    size_t i = std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size());
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Saturating keeps a long run of digits from overflowing. 2^32 lies beyond both 32-bit
        // ranges, so the callers still reach their extremes.
        d.magnitude = std::min<uint64_t>(d.magnitude * 10 + static_cast<uint64_t>(text[i] - '0'),
                                         uint64_t{1} << 32);
    }
    return d;
}

}  // namespace

int32_t LeadingInteger(std::string_view text) {
    const CLeadingDigits d = ReadLeadingDigits(text);
    const int64_t value =
        d.negative ? -static_cast<int64_t>(d.magnitude) : static_cast<int64_t>(d.magnitude);
    // Example: "-99999999999" saturates to 2^32, becomes -4294967296 and clamps to INT32_MIN.
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

uint32_t LeadingUnsigned(std::string_view text) {
    const CLeadingDigits d = ReadLeadingDigits(text);
    if (d.magnitude > UINT32_MAX) return UINT32_MAX;
    const auto value = static_cast<uint32_t>(d.magnitude);
    // Negation wraps modulo 2^32: "-5" reads as 4294967291.
    return d.negative ? 0u - value : value;
}

double LeadingDecimal(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string_view::npos) return 0.0;
    std::string_view number = text.substr(first);
    number = number.substr(0, DecimalNumberLength(number));
    const bool negative = !number.empty() && number.front() == '-';
    // The sign comes off before from_chars, which takes no '+', and is put back afterwards.
    if (!number.empty() && (number.front() == '+' || negative)) number.remove_prefix(1);
    if (number.empty()) return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) value = IsTiny(number) ? 0.0 : HUGE_VAL;
    return negative ? -value : value;
}

}  // namespace quorvel
