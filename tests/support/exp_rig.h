#pragma once

#include "device/instrument_models.h"
#include "engine/experiment/mag_exp.h"
#include "engine/experiment/ohs_exp.h"
#include "engine/family/mag_family.h"
#include "engine/family/ohs_family.h"
#include "support/recording_target.h"
#include "support/sim_rig.h"
#include "support/temp_dir.h"

namespace quorvel::test {

// An experiment on a simulated instrument of a model, with the model applied as the panel
// applies it, its family, a recording stand-in for the panel, and a journal folder of its
// own.
class CMagExpRig : public CSimRig<sim::CMagSimModel, CMagExp> {
public:
    explicit CMagExpRig(int model, sim::CSimOptions options = {})
        : CSimRig(model, std::move(options)) {
        SetMagModel(proc, model);
        proc.journalFolder = runs.Dir();
    }
    // A plate that departs from a healthy one as tuning says.
    CMagExpRig(int model, const sim::CMagSimTuning& tuning)
        : CSimRig(std::make_unique<sim::CMagSimModel>(model, tuning), {}) {
        SetMagModel(proc, model);
        proc.journalFolder = runs.Dir();
    }
    CMagExp& exp = proc;
    CMagFamily family{proc};
    CRecordingTarget panel;
    CTempDir runs;  // the journals of the rig's runs
};

class COhsExpRig : public CSimRig<sim::COhsSimModel, COhSExp> {
public:
    explicit COhsExpRig(int model, sim::CSimOptions options = {})
        : CSimRig(model, std::move(options)) {
        SetOhsModel(proc, model);
        proc.journalFolder = runs.Dir();
    }
    COhSExp& exp = proc;
    COhsFamily family{proc};
    CRecordingTarget panel;
    CTempDir runs;  // the journals of the rig's runs
};

}  // namespace quorvel::test
