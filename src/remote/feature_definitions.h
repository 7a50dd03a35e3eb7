#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::remote {

// A feature definition as the build embedded it, by the feature's identifier.
struct CFeatureText {
    const char* identifier;  // "Stirring"
    const char* xml;
};

extern const CFeatureText kFeatureTexts[];
extern const size_t kFeatureTextCount;

// The definition of the feature whose fully qualified identifier is given; empty when the
// server has none of that identifier and version.
std::string_view FeatureDefinitionXml(std::string_view fullyQualified);

}  // namespace quorvel::remote
