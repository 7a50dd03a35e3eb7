#pragma once

#include <string>

#include "device/ohs_instru.h"
#include "engine/experiment/exp_base.h"
#include "engine/experiment/exp_common.h"
#include "engine/program/step_mng.h"

namespace quorvel {

// Everything the station knows about the overhead stirrer. Its second channel is the
// auxiliary reading: the set column holds the reading's state byte.
class COhSExp : public COhSInstru, public CExpBase, public COhSStepMng, public CExpCommon<int32_t> {
public:
    COhSExp() = default;
    COhSExp(const COhSExp&) = delete;
    COhSExp& operator=(const COhSExp&) = delete;

    int CheckLevelAndSpeed();
    int CheckTime();
    // 0 written; -1 empty path; -2 not creatable; -3 not completely written.
    int ExportCsvOhS(const std::string& path) const;

    int32_t SetLevel = -1;
};

}  // namespace quorvel
