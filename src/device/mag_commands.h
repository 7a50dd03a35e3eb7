#pragma once

#include <cstdint>

namespace quorvel {

// Shared by both stirrer families.
inline constexpr uint8_t CMD_HANDSHAKE = 0xA0;

// Magnetic stirrers, C command set: absolute switches and separate reads.
inline constexpr uint8_t MAG_C_READ_IDENT = 0xAA;
inline constexpr uint8_t MAG_C_SET_SPEED = 0xC0;
inline constexpr uint8_t MAG_C_SET_TEMP = 0xC1;
inline constexpr uint8_t MAG_C_SET_TIME = 0xC2;
inline constexpr uint8_t MAG_C_STIR_SWITCH = 0xC3;
inline constexpr uint8_t MAG_C_HEAT_SWITCH = 0xC4;
inline constexpr uint8_t MAG_C_TIMER_SWITCH = 0xC5;
inline constexpr uint8_t MAG_C_READ_SPEED = 0xC6;
inline constexpr uint8_t MAG_C_READ_TEMP = 0xC7;
inline constexpr uint8_t MAG_C_READ_TIME = 0xC8;
inline constexpr uint8_t MAG_C_SET_HEAT_MODE = 0xCA;
inline constexpr uint8_t MAG_C_READ_STATUS = 0xD2;

// Magnetic stirrers, B command set: two reads and toggles.
inline constexpr uint8_t MAG_B_READ_STATE = 0xA1;
inline constexpr uint8_t MAG_B_READ_VALUES = 0xA2;
inline constexpr uint8_t MAG_B_SET_TIME = 0xA5;
inline constexpr uint8_t MAG_B_TOGGLE_TIMER = 0xA6;
inline constexpr uint8_t MAG_B_SET_SPEED = 0xB1;
inline constexpr uint8_t MAG_B_SET_TEMP = 0xB2;
inline constexpr uint8_t MAG_B_STEP_HEAT_MODE = 0xB3;
inline constexpr uint8_t MAG_B_TOGGLE_HEAT = 0xB8;
inline constexpr uint8_t MAG_B_TOGGLE_STIR = 0xB9;

}  // namespace quorvel
