#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quorvel::cli {

// Collects key/value pairs and prints them as "key=value" lines or as one JSON object.
class CReportWriter {
public:
    using Value = std::variant<long, double, std::string>;

    void Add(const std::string& key, Value value) { fields_.emplace_back(key, std::move(value)); }
    void Print(std::FILE* out, bool json) const;

private:
    std::vector<std::pair<std::string, Value>> fields_;
};

std::string JsonString(const std::string& text);

}  // namespace quorvel::cli
