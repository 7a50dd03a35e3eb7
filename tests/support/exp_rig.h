#pragma once

#include "device/instrument_models.h"
#include "engine/mag_exp.h"
#include "engine/ohs_exp.h"
#include "support/recording_target.h"
#include "support/sim_rig.h"

namespace quorvel::test {

// An experiment on a simulated instrument of a model, with the model applied as the panel
// applies it, and a recording stand-in for the panel.
class CMagExpRig : public CSimRig<sim::CMagSimModel, CMagExp> {
public:
    explicit CMagExpRig(int model, sim::CSimOptions options = {})
        : CSimRig(model, std::move(options)) {
        SetMagModel(proc, model);
    }
    CMagExp& exp = proc;
    CRecordingTarget panel;
};

class COhsExpRig : public CSimRig<sim::COhsSimModel, COhSExp> {
public:
    explicit COhsExpRig(int model, sim::CSimOptions options = {})
        : CSimRig(model, std::move(options)) {
        SetOhsModel(proc, model);
    }
    COhSExp& exp = proc;
    CRecordingTarget panel;
};

}  // namespace quorvel::test
