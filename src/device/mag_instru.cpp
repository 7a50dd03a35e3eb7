#include "device/mag_instru.h"

#include "device/instrument_models.h"
#include "device/mag_commands.h"

namespace quorvel {

namespace {

constexpr int kQuietMs = 500;
constexpr int kQuietLimitMs = 5000;

}  // namespace

int CMagInstru::IdentifyModel() {
    CMagReply reply;
    if (const int rc = TransactC(MAG_C_READ_IDENT, 0, 0, &reply); rc != 0) {
        // A slow instrument may still be sending replies to earlier requests: once the line
        // is quiet, the next answer is the identification's own. A line that stayed silent
        // through every attempt has had its chances.
        const int stray = WaitForQuietLine(kQuietMs, kQuietLimitMs);
        if (rc == -3 && stray == 0) return -1;
        if (TransactC(MAG_C_READ_IDENT, 0, 0, &reply) != 0) return -1;
    }
    modelIndex = MagModelFromIdent(reply.ident);
    return 0;
}

}  // namespace quorvel
