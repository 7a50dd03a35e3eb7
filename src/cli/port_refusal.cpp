#include "cli/port_refusal.h"

#include <cerrno>
#include <cstring>

namespace quorvel::cli {

std::string PortRefusalText(int error) {
    switch (error) {
        case EBUSY:
            return "in use by another program; left alone";
        case EACCES:
        case EPERM:
            return "permission denied; add your user to the 'dialout' group "
                   "(sudo usermod -aG dialout $USER) and log in again";
        case ENOENT:
            return "no such device";
        case ENOTTY:
            return "not a serial device";
        default:
            return std::strerror(error);
    }
}

}  // namespace quorvel::cli
