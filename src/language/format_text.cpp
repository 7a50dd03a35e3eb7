#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "language/language_info.h"

namespace quorvel {

namespace {

// Larger precisions are not something a text needs; such a placeholder stays as text.
constexpr int kMaxPrecision = 15;
// Room for the widest fixed-point double: 309 digits, sign, point and the precision.
constexpr std::size_t kNumberBufferSize = 400;

enum class EKind { kUnknown, kInteger, kFixed, kString };

struct CPlaceholder {
    EKind kind = EKind::kUnknown;
    int precision = 6;
    std::size_t length = 0;
};

// The placeholder at the start of text, which begins with '%': %d, %i, %f, %.Nf, %s, the
// integer and fixed forms also with an 'l' (%ld, %lf, %.2lf). Anything else is unknown.
CPlaceholder ReadPlaceholder(std::string_view text) {
    CPlaceholder placeholder;
    std::size_t i = 1;
    bool hasPrecision = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int digits = 0;
        placeholder.precision = 0;
        // Three digits at most: enough to see that a precision is too large.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 3; ++i, ++digits) {
            placeholder.precision = placeholder.precision * 10 + (text[i] - '0');
        }
        if (digits == 0 || placeholder.precision > kMaxPrecision) return {};
        hasPrecision = true;
    }
    bool isLong = false;
    if (i < text.size() && text[i] == 'l') {
        isLong = true;
        ++i;
    }
    if (i >= text.size()) return {};
    const char conversion = text[i];
    if (conversion == 'f') {
        placeholder.kind = EKind::kFixed;
    } else if (!hasPrecision && (conversion == 'd' || conversion == 'i')) {
        placeholder.kind = EKind::kInteger;
    } else if (!hasPrecision && !isLong && conversion == 's') {
        placeholder.kind = EKind::kString;
    } else {
        return {};
    }
    placeholder.length = i + 1;
    return placeholder;
}

void AppendFixed(std::string* out, double value, int precision) {
    char buffer[kNumberBufferSize];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (error != std::errc()) return;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    // A small negative value rounded to zero reads as 0, not -0.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos) {
        text.remove_prefix(1);
    }
    out->append(text);
}

void AppendShortest(std::string* out, double value) {
    char buffer[kNumberBufferSize];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error == std::errc()) out->append(buffer, end);
}

// A text that is a whole number, such as " 25.5 ", as a double.
bool ParseNumber(const std::string& text, double* value) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [stop, error] = std::from_chars(begin, end, *value);
    return error == std::errc() && stop == end;
}

void AppendValue(std::string* out, const CPlaceholder& placeholder, const CTextArg& arg) {
    if (const auto* text = std::get_if<std::string>(&arg)) {
        double number = 0;
        if (placeholder.kind == EKind::kString || !ParseNumber(*text, &number)) {
            out->append(*text);
            return;
        }
        AppendValue(out, placeholder, CTextArg(number));
        return;
    }
    const double number =
        std::holds_alternative<int>(arg) ? std::get<int>(arg) : std::get<double>(arg);
    switch (placeholder.kind) {
        case EKind::kInteger:
            if (std::holds_alternative<int>(arg)) {
                out->append(std::to_string(std::get<int>(arg)));
            } else if (std::isfinite(number)) {
                AppendFixed(out, number, 0);
            } else {
                AppendShortest(out, number);
            }
            break;
        case EKind::kFixed:
            AppendFixed(out, number, placeholder.precision);
            break;
        case EKind::kString:
        case EKind::kUnknown:
            AppendShortest(out, number);
            break;
    }
}

}  // namespace

std::string FormatText(std::string_view format, const std::vector<CTextArg>& args) {
    std::string out;
    out.reserve(format.size());
    std::size_t nextArg = 0;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const std::size_t percent = format.find('%', pos);
        if (percent == std::string_view::npos) {
            out.append(format.substr(pos));
            break;
        }
        out.append(format.substr(pos, percent - pos));
        const std::string_view rest = format.substr(percent);
        if (rest.starts_with("%%")) {
            out.push_back('%');
            pos = percent + 2;
            continue;
        }
        const CPlaceholder placeholder = ReadPlaceholder(rest);
        if (placeholder.kind == EKind::kUnknown || nextArg >= args.size()) {
            // Kept as it stands: the '%' here, the rest of it as ordinary text.
            out.push_back('%');
            pos = percent + 1;
            continue;
        }
        AppendValue(&out, placeholder, args[nextArg++]);
        pos = percent + placeholder.length;
    }
    return out;
}

}  // namespace quorvel
