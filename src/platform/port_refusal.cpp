/*
 * Maps the errno of a failed port open to a CPortRefusal. EACCES and EPERM both mean no
 * permission, and any value not listed is kOther.
 */
#include "platform/port_refusal.h"

#include <cerrno>

namespace quorvel {

CPortRefusal PortRefusalOf(int error) {
    switch (error) {
        case EBUSY:
            return CPortRefusal::kBusy;
        case EACCES:
        case EPERM:
            return CPortRefusal::kNoPermission;
        case ENOENT:
            return CPortRefusal::kNoDevice;
        case ENOTTY:
            return CPortRefusal::kNotSerial;
        default:
            return CPortRefusal::kOther;
    }
}

}  // namespace quorvel
