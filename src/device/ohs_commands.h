#pragma once

#include <cstdint>

#include "device/mag_commands.h"  // CMD_HANDSHAKE is shared

namespace quorvel {

// Overhead stirrers, C command set.
inline constexpr uint8_t OHS_C_SET_SPEED = 0xC0;
inline constexpr uint8_t OHS_C_SELECT_LEVEL = 0xC1;
inline constexpr uint8_t OHS_C_SET_TIME = 0xC2;
inline constexpr uint8_t OHS_C_STIR_SWITCH = 0xC3;
inline constexpr uint8_t OHS_C_READ_SPEED = 0xC6;
inline constexpr uint8_t OHS_C_READ_AUX = 0xC7;
inline constexpr uint8_t OHS_C_READ_TIME = 0xC8;
inline constexpr uint8_t OHS_C_READ_STATUS = 0xD2;

// Overhead stirrers, B command set.
inline constexpr uint8_t OHS_B_READ_STATE = 0xA1;
inline constexpr uint8_t OHS_B_READ_VALUES = 0xA2;
inline constexpr uint8_t OHS_B_SET_SPEED = 0xB1;
inline constexpr uint8_t OHS_B_SET_TIME = 0xB2;

}  // namespace quorvel
