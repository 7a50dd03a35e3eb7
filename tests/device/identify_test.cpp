/*
 * Checks that IdentifyModel and MagModelFromIdent map identification bytes to a model index, using
 * a simulated stirrer of each model and a table of byte patterns. An unreadable identification
 * reply is asked for once more before the previous model index is kept.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/instrument_models.h"
#include "device/mag_commands.h"
#include "support/sim_rig.h"

namespace quorvel {
namespace {

using test::CMagSimRig;

TEST(Identify, EveryModelIsKnownByItsIdentificationBytes) {
    for (int model = 0; model < kMagModelCount; ++model) {
        CMagSimRig rig(model);
        ASSERT_EQ(rig.proc.IdentifyModel(), 0) << model;
        EXPECT_EQ(rig.proc.modelIndex, model);
    }
}

TEST(Identify, BytesOutsideTheTableLeaveTheModelUnknown) {
    struct CCase {
        CIdentRecord ident;
        int model;
    };
    // For model 9 the last byte may be 0 or 77 and still match, while changes in the earlier bytes
    // give -1 for no model.
    const CCase cases[] = {
        {{{1, 1, 1, 5, 2, 0}}, 9},  {{{1, 1, 1, 5, 2, 77}}, 9}, {{{1, 0, 1, 5, 2, 0}}, -1},
        {{{0, 1, 2, 5, 2, 3}}, -1}, {{{1, 1, 2, 5, 2, 4}}, -1}, {{{1, 1, 3, 5, 1, 3}}, -1},
        {{{1, 1, 2, 7, 1, 3}}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MagModelFromIdent(c.ident), c.model);
}

TEST(Identify, AnInvalidAnswerIsAskedForOnceMoreBeforeTheModelStaysAsItWas) {
    for (const int spoilt : {1, 2}) {
        CMagSimRig rig(3);
        // Model 7 is set beforehand so the test can see a failed identification leave it
        // untouched. One spoilt checksum is cured by the second request; two are not.
        rig.proc.modelIndex = 7;
        rig.device.Faults().Add(MAG_C_READ_IDENT,
                                sim::CFault{sim::FaultKind::kBadChecksum, 0, spoilt});
        EXPECT_EQ(rig.proc.IdentifyModel(), spoilt == 1 ? 0 : -1) << spoilt;
        EXPECT_EQ(rig.proc.modelIndex, spoilt == 1 ? 3 : 7) << spoilt;
        EXPECT_EQ(rig.device.Transcript().CountRequests(MAG_C_READ_IDENT), 2) << spoilt;
    }
}

}  // namespace
}  // namespace quorvel
