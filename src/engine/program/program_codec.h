#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/program/file_info.h"
#include "engine/program/node_list.h"
#include "engine/program/step_prm.h"

namespace quorvel {

// The bytes of a program file: magic, version and step count, then one record per step, all
// little-endian. Magnetic records carry rest time and cycles from version 2 on, and waiting
// for the temperature (0 or 1) and the ramp from version 3 on. Encoding writes
// info.FileVersion, except that a magnetic program whose steps neither wait nor ramp is
// written as version 2.
std::vector<uint8_t> EncodeProgram(const CFileInfo& info, const CNodeList<MagStepPrm>& steps);
std::vector<uint8_t> EncodeProgram(const CFileInfo& info, const CNodeList<OhSStepPrm>& steps);

// Appends the steps found in the bytes. Returns 0; 1 when the version is newer than
// info.FileVersion; -3 when the first four bytes are not info.FileMagic (or there are fewer);
// -4 when the bytes end within the rest of the header or a record (the steps before stay
// appended). Fields a version lacks keep their defaults: rest time -1.0, cycles 1, no wait
// and no ramp.
int ParseProgram(std::span<const uint8_t> bytes, const CFileInfo& info,
                 CNodeList<MagStepPrm>* steps);
int ParseProgram(std::span<const uint8_t> bytes, const CFileInfo& info,
                 CNodeList<OhSStepPrm>* steps);

}  // namespace quorvel
