#pragma once

#include <string>

#include "device/frame_com_proc.h"
#include "engine/control/run_control.h"

namespace quorvel::cli {

// What a failed transaction tells an operator who was not there, e.g. "the instrument did
// not answer command 0xC6".
std::string ExchangeFailureText(CExchangeRecord exchange);

// How the switch-off went, part by part, e.g. "motor switched off; the heater could not be
// switched off and may still be on". Empty when the instrument has neither part.
std::string SwitchOffText(const CSwitchOff& off);

}  // namespace quorvel::cli
