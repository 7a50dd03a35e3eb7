/*
 * Turns the outcome of a run into sentences for an operator. One function takes a failed exchange,
 * coded by its result, and names the command in hex. The other joins the motor and heater
 * switch-off states into one line.
 */
#include "cli/run_report.h"

#include <cstdio>

namespace quorvel::cli {

std::string ExchangeFailureText(CExchangeRecord exchange) {
    char code[8];
    // Prints "0x" and at least two uppercase hex digits; for example, code 198 gives "0xC6".
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(exchange.code));
    switch (exchange.result) {
        case -1:
            return std::string("the channel's lock was not free for command ") + code;
        case -2:
            return std::string("command ") + code + " could not be framed";
        case -3:
            return std::string("the instrument did not answer command ") + code;
        case -4:
            return std::string("the instrument's reply to command ") + code + " was invalid";
        default:
            // Any other result, 0 included, is reported as a program step that could not be set
            // up.
            return "a step of the program could not be set up";
    }
}

namespace {

void AddPart(const char* name, CPartState state, std::string* text) {
    // An absent part adds nothing, and "; " goes only between two present parts.
    if (state == CPartState::kAbsent) return;
    if (!text->empty()) *text += "; ";
    *text += state == CPartState::kOff
                 ? std::string(name) + " switched off"
                 : std::string("the ") + name + " could not be switched off and may still be on";
}

}  // namespace

std::string SwitchOffText(const CSwitchOff& off) {
    std::string text;
    // The motor comes before the heater. For example, both switched off gives "motor switched off;
    // heater switched off".
    AddPart("motor", off.motor, &text);
    AddPart("heater", off.heater, &text);
    return text;
}

}  // namespace quorvel::cli
