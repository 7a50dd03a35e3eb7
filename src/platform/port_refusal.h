#pragma once

namespace quorvel {

// Why a serial port could not be opened, as the errno of the refusal says it; the one
// place where those errno values are told apart.
enum class CPortRefusal {
    kBusy,          // another program holds it
    kNoPermission,  // the user may not open it (the dialout group)
    kNoDevice,      // no such device
    kNotSerial,     // not a serial device
    kOther,         // the system's own reason (strerror) says it
};

CPortRefusal PortRefusalOf(int error);

}  // namespace quorvel
