/*
 * Splits a fully qualified feature identifier into its four slash-separated parts and returns the
 * third, the feature's own identifier. It also builds command, parameter and
 * defined-execution-error identifiers from a feature by plain string joining.
 */
#include "remote/feature_ids.h"

#include <array>

namespace quorvel::remote {

std::string FeatureIdentifierOf(std::string_view fullyQualified) {
    std::array<std::string_view, 4> parts;
    size_t start = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const size_t slash = fullyQualified.find('/', start);
        const bool last = i + 1 == parts.size();
        // Only the fourth part may lack a slash after it. So "a/b/C" (too few parts) and
        // "a/b/C/v1/x" (too many) both give empty.
        if ((slash == std::string_view::npos) != last) return {};
        parts[i] = fullyQualified.substr(start, last ? std::string_view::npos : slash - start);
        // Empty parts are refused, so "a//C/v1" gives empty.
        if (parts[i].empty()) return {};
        start = slash + 1;
    }
    // The version needs a leading 'v' and at least one more character: "v1" passes, "v" and "1" do
    // not. "com.quorvel/mixing/Stirring/v1" gives "Stirring".
    if (parts[3].size() < 2 || parts[3][0] != 'v') return {};
    return std::string(parts[2]);
}

std::string CommandId(std::string_view feature, std::string_view command) {
    return std::string(feature) + "/Command/" + std::string(command);
}

std::string ParameterId(std::string_view feature, std::string_view command,
                        std::string_view parameter) {
    return CommandId(feature, command) + "/Parameter/" + std::string(parameter);
}

std::string ErrorId(std::string_view feature, std::string_view error) {
    return std::string(feature) + "/DefinedExecutionError/" + std::string(error);
}

}  // namespace quorvel::remote
