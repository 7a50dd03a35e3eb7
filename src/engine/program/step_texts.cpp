#include "engine/program/step_texts.h"

#include "platform/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace quorvel {
namespace {

// to_chars, unlike printf, ignores the process locale: a decimal comma must not reach a list.
std::string FixedText(float value, int decimals) {
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::fixed, decimals);
    return std::string(buf.data(), res.ptr);
}

void AppendTwoDigits(int32_t value, std::string* out) {
    if (value < 10) out->push_back('0');
    *out += std::to_string(value);
}

std::string HmsText(float seconds) {
    const int32_t s = WholeSeconds(seconds);
    std::string text;
    AppendTwoDigits(s / 3600, &text);
    text.push_back(':');
    AppendTwoDigits(s % 3600 / 60, &text);
    text.push_back(':');
    AppendTwoDigits(s % 60, &text);
    return text;
}

std::string PositiveIntText(int32_t value) {
    return value > 0 ? std::to_string(value) : "";
}

// Bytes of the UTF-8 character at pos; a byte that starts no valid sequence counts alone.
size_t CharLength(std::string_view text, size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const size_t len = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead <= 0xF4 ? 4 : 1;
    if (pos + len > text.size()) return 1;
    for (size_t i = 1; i < len; ++i) {
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
    }
    return len;
}

}  // namespace

int32_t WholeSeconds(float seconds) {
    // Clamped before the conversion: NaN or a float beyond int range would make it undefined.
    if (!(seconds >= 0.0f)) return 0;
    if (seconds >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(seconds);
}

std::string RunTimeText(const MagStepPrm& step) {
    return HmsText(step.RunTime);
}
std::string RestTimeText(const MagStepPrm& step) {
    return HmsText(step.RestTime);
}
std::string SpeedText(const MagStepPrm& step) {
    return PositiveIntText(step.SetSpeed);
}
std::string TemText(const MagStepPrm& step) {
    return step.SetTem > 0.0f ? FixedText(step.SetTem, 1) : "";
}
std::string CyclesText(const MagStepPrm& step) {
    return std::to_string(step.Cycles);
}
std::string WaitText(const MagStepPrm& step) {
    return step.WaitTemp ? "TRUE" : "FALSE";
}
std::string RampText(const MagStepPrm& step) {
    return step.RampRate > 0.0f ? FixedText(step.RampRate, 1) : "";
}
std::string RunSecText(const OhSStepPrm& step) {
    return FixedText(step.RunTime, 0);
}
std::string SpeedText(const OhSStepPrm& step) {
    return PositiveIntText(step.SetSpeed);
}

int32_t ParseHms(std::string_view text) {
    // The first eight characters, each non-ASCII one as a stand-in that reads as no digit.
    constexpr char kNotAscii = '?';
    std::array<char, 8> chars{};
    size_t count = 0;
    for (size_t pos = 0; count < chars.size() && pos < text.size(); ++count) {
        const size_t len = CharLength(text, pos);
        chars[count] = static_cast<unsigned char>(text[pos]) < 0x80 ? text[pos] : kNotAscii;
        pos += len;
    }
    if (count < chars.size()) return -1;
    const std::string_view hms(chars.data(), chars.size());
    return LeadingInteger(hms.substr(0, 2)) * 3600 + LeadingInteger(hms.substr(3, 2)) * 60 +
           LeadingInteger(hms.substr(6, 2));
}

}  // namespace quorvel
