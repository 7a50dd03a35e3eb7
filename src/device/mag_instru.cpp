#include "device/mag_instru.h"

#include "device/instrument_models.h"
#include "device/mag_commands.h"

namespace quorvel {

int CMagInstru::IdentifyModel() {
    CMagReply reply;
    if (TransactC(MAG_C_READ_IDENT, 0, 0, &reply) != 0) return -1;
    modelIndex = MagModelFromIdent(reply.ident);
    return 0;
}

}  // namespace quorvel
