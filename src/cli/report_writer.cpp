/*
 * Prints a CReportWriter's pairs in the order they were added, either as key=value lines with
 * values bare or as one JSON object on a single line with keys and string values quoted and
 * escaped.
 */
#include "cli/report_writer.h"

#include <cmath>

namespace quorvel::cli {

namespace {

std::string NumberText(double value) {
    // Infinities and NaN print as null, which keeps the JSON valid; %g gives six significant
    // digits, so 1234567.0 prints as 1.23457e+06.
    if (!std::isfinite(value)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string PlainText(const CReportWriter::Value& value) {
    if (const auto* l = std::get_if<long>(&value)) return std::to_string(*l);
    if (const auto* d = std::get_if<double>(&value)) return NumberText(*d);
    return std::get<std::string>(value);
}

std::string JsonText(const CReportWriter::Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return JsonString(*s);
    return PlainText(value);
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void CReportWriter::Print(std::FILE* out, bool json) const {
    if (!json) {
        for (const auto& [key, value] : fields_)
            std::fprintf(out, "%s=%s\n", key.c_str(), PlainText(value).c_str());
        return;
    }
    std::fputc('{', out);
    for (size_t i = 0; i < fields_.size(); ++i) {
        std::fprintf(out, "%s%s: %s", i == 0 ? "" : ", ", JsonString(fields_[i].first).c_str(),
                     JsonText(fields_[i].second).c_str());
    }
    std::fputs("}\n", out);
}

}  // namespace quorvel::cli
