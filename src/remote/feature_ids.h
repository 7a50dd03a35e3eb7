/*
 * Holds the fully qualified identifiers of the features served and the metadata key that carries
 * the lock identifier. It also declares the helpers that derive command, parameter and error
 * identifiers from a feature. The helpers only join strings with fixed separators and check
 * nothing, so the feature passed in must already be fully qualified.
 */
#pragma once

#include <string>
#include <string_view>

namespace quorvel::remote {

// Fully qualified identifiers of the features a server offers.
inline constexpr std::string_view kSiLAServiceFeature = "org.silastandard/core/SiLAService/v1";
inline constexpr std::string_view kLockControllerFeature =
    "org.silastandard/core/LockController/v1";
inline constexpr std::string_view kStirringFeature = "com.quorvel/mixing/Stirring/v1";
inline constexpr std::string_view kHotPlateFeature = "com.quorvel/heatingcooling/HotPlate/v1";
inline constexpr std::string_view kStepProgramFeature = "com.quorvel/mixing/StepProgram/v1";
inline constexpr std::string_view kRecordingFeature = "com.quorvel/mixing/Recording/v1";
inline constexpr std::string_view kInstrumentStatusFeature =
    "com.quorvel/mixing/InstrumentStatus/v1";
inline constexpr std::string_view kRunAlarmsFeature = "com.quorvel/mixing/RunAlarms/v1";
inline constexpr std::string_view kCancelControllerFeature =
    "org.silastandard/core.commands/CancelController/v1";
inline constexpr std::string_view kCountdownTimerFeature = "com.quorvel/mixing/CountdownTimer/v1";
inline constexpr std::string_view kAuxiliaryReadingFeature =
    "com.quorvel/mixing/AuxiliaryReading/v1";

// "originator/category/Identifier/vN" -> "Identifier"; empty when it has not that shape.
std::string FeatureIdentifierOf(std::string_view fullyQualified);

// Builds on CommandId: ParameterId(kHotPlateFeature, "StartHeating", "Temperature") gives
// "com.quorvel/heatingcooling/HotPlate/v1/Command/StartHeating/Parameter/Temperature".
std::string ParameterId(std::string_view feature, std::string_view command,
                        std::string_view parameter);
// The error's name follows "/DefinedExecutionError/" directly after the feature, not after a
// command.
std::string ErrorId(std::string_view feature, std::string_view error);
std::string CommandId(std::string_view feature, std::string_view command);

// The gRPC metadata key that carries the lock identifier.
inline constexpr char kLockIdentifierKey[] =
    "sila-org.silastandard-core-lockcontroller-v1-metadata-lockidentifier-bin";

}  // namespace quorvel::remote
