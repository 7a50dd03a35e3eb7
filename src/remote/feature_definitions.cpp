/*
 * Looks up an embedded feature definition in two steps. The fully qualified id must equal one of
 * the known constants exactly; its plain identifier then picks the XML out of kFeatureTexts.
 */
#include "remote/feature_definitions.h"

#include "remote/feature_ids.h"

namespace quorvel::remote {

std::string_view FeatureDefinitionXml(std::string_view fullyQualified) {
    constexpr std::string_view kKnown[] = {
        kSiLAServiceFeature,      kLockControllerFeature,  kStirringFeature,
        kHotPlateFeature,         kStepProgramFeature,     kRecordingFeature,
        kInstrumentStatusFeature, kRunAlarmsFeature,       kCancelControllerFeature,
        kCountdownTimerFeature,   kAuxiliaryReadingFeature};
    bool known = false;
    // Matching the full id here rejects other versions of a feature, which the identifier lookup
    // alone would accept.
    for (const std::string_view id : kKnown)
        known = known || id == fullyQualified;
    if (!known) return {};
    const std::string identifier = FeatureIdentifierOf(fullyQualified);
    for (size_t i = 0; i < kFeatureTextCount; ++i) {
        if (identifier == kFeatureTexts[i].identifier) return kFeatureTexts[i].xml;
    }
    // A known id with no embedded text also gives an empty view.
    return {};
}

}  // namespace quorvel::remote
