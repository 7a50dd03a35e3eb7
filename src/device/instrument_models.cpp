/*
 * Maps identification bytes to a magnetic model index, and turns a model index into capability
 * flags, set-value ranges, a display name and a picture file name for both stirrer families.
 * MagModelFromIdent produces the index. SetMagModel or SetOhsModel stores it, putting the family
 * default in place of -1, and the magnetic one also derives the command-set flags. Each then calls
 * its Apply function, which copies the matching table row into the instrument. Row order in each
 * table is the model numbering that names and pictures also use.
 */
#include "device/instrument_models.h"

#include "device/mag_instru.h"
#include "device/ohs_instru.h"

namespace quorvel {

namespace {

// One identification pattern: bytes 2 to 5 of the record must equal b2..b5, and model is the
// kMagModels index it selects.
struct CIdentRow {
    int b2, b3, b4, b5;  // b5 -1: any
    int model;
};

// Rows are tried first to last and the first match wins; each index 0 to 11 appears exactly once.
constexpr CIdentRow kIdentTable[] = {
    {1, 4, 1, 1, 5},  {1, 4, 1, 2, 3},  {1, 4, 1, 3, 6},  {1, 5, 1, 1, 7},
    {1, 5, 1, 3, 8},  {1, 5, 2, -1, 9}, {1, 7, 1, 1, 10}, {1, 7, 1, 2, 4},
    {1, 7, 1, 3, 11}, {2, 5, 1, 3, 1},  {2, 5, 2, 3, 0},  {2, 7, 1, 3, 2},
};

// Speed fields matter only when stir is set, and tempMax only when heat is set, because
// ApplyMagModel writes -1 otherwise.
struct CMagModelRow {
    bool stir, heat, heatMode, timer;
    int speedMin, speedMax, speedGrain;
    float tempMax;
};

constexpr CMagModelRow kMagModels[kMagModelCount] = {
    {true, true, true, true, 100, 1500, 10, 340.0f},    // 0
    {true, true, true, true, 100, 1500, 10, 340.0f},    // 1
    {true, true, false, false, 100, 1500, 10, 550.0f},  // 2
    {false, true, false, true, 0, 0, 0, 550.0f},        // 3
    {false, true, false, true, 0, 0, 0, 550.0f},        // 4
    {true, false, false, true, 50, 1500, 1, 0.0f},      // 5
    {true, true, false, true, 50, 1500, 1, 550.0f},     // 6
    {true, false, false, true, 50, 1500, 1, 0.0f},      // 7
    {true, true, true, true, 50, 1500, 1, 340.0f},      // 8
    {true, true, true, true, 50, 1500, 1, 340.0f},      // 9
    {true, false, false, true, 50, 1500, 1, 0.0f},      // 10
    {true, true, false, true, 50, 1500, 1, 550.0f},     // 11
};

// Unlike the magnetic family, cmdSetB is taken from this row rather than derived from the index.
struct COhsModelRow {
    bool cmdSetB, stir, aux, timer, level3, level2;
    int speedMin, speedMax;
};

constexpr COhsModelRow kOhsModels[kOhsModelCount] = {
    {true, true, false, true, false, false, 50, 2200},
    {true, true, false, true, false, false, 50, 2200},
    {true, true, false, true, false, false, 50, 1100},
    {false, true, true, true, true, false, 50, 2200},
    {false, true, true, true, true, false, 50, 2200},
    {false, true, true, true, false, true, 10, 2000},
};

// Guards every table lookup and name, so -1 from a failed identification or any out-of-range index
// gets no row.
bool IsMagModel(int index) {
    return index >= 0 && index < kMagModelCount;
}
bool IsOhsModel(int index) {
    return index >= 0 && index < kOhsModelCount;
}

}  // namespace

// Bytes 0 and 1 must both be 1 before the table is searched. Example: b = {1,1,1,5,2,7} passes
// rows until {1,5,2,-1,9}, whose wildcard accepts 7, giving model 9.
int MagModelFromIdent(const CIdentRecord& ident) {
    const int* b = ident.b;
    if (b[0] != 1 || b[1] != 1) return -1;
    for (const auto& row : kIdentTable) {
        if (row.b2 == b[2] && row.b3 == b[3] && row.b4 == b[4] && (row.b5 < 0 || row.b5 == b[5])) {
            return row.model;
        }
    }
    return -1;
}

void ApplyMagModel(CMagInstru& instrument) {
    const bool known = IsMagModel(instrument.modelIndex);
    // An unknown index uses a value-initialised row with every flag false, so all capabilities are
    // cleared and every range below becomes -1.
    const CMagModelRow row = known ? kMagModels[instrument.modelIndex] : CMagModelRow{};
    instrument.hasStir = row.stir;
    instrument.hasHeat = row.heat;
    instrument.hasHeatMode = row.heatMode;
    instrument.hasTimer = row.timer;
    instrument.speedMin = row.stir ? row.speedMin : -1;
    instrument.speedMax = row.stir ? row.speedMax : -1;
    instrument.speedGrain = row.stir ? row.speedGrain : -1;
    // Heating models share a fixed minimum of 25.0 and a step of 1.0; only the maximum comes from
    // the row.
    instrument.tempMin = row.heat ? 25.0f : -1.0f;
    instrument.tempMax = row.heat ? row.tempMax : -1.0f;
    instrument.tempGrain = row.heat ? 1.0f : -1.0f;
}

void ApplyOhsModel(COhSInstru& instrument) {
    const bool known = IsOhsModel(instrument.modelIndex);
    const COhsModelRow row = known ? kOhsModels[instrument.modelIndex] : COhsModelRow{};
    instrument.cmdSetB = row.cmdSetB;
    instrument.hasStir = row.stir;
    instrument.hasAux = row.aux;
    instrument.hasTimer = row.timer;
    instrument.hasLevel3 = row.level3;
    instrument.hasLevel2 = row.level2;
    // Speed limits here follow whether the index is known, not the stir flag.
    instrument.speedMin = known ? row.speedMin : -1;
    instrument.speedMax = known ? row.speedMax : -1;
}

void SetMagModel(CMagInstru& instrument, int modelIndex) {
    // Only -1 is replaced; any other out-of-range index is kept, and ApplyMagModel then clears
    // every capability.
    instrument.modelIndex = modelIndex == -1 ? kMagDefaultModel : modelIndex;
    // The unsigned cast turns negative indexes into huge values, so only indexes 0, 1 and 2 select
    // the B command set.
    instrument.cmdSetB = static_cast<unsigned>(instrument.modelIndex) <= 2u;
    instrument.shortReplies = instrument.modelIndex == 2;
    ApplyMagModel(instrument);
}

void SetOhsModel(COhSInstru& instrument, int modelIndex) {
    instrument.modelIndex = modelIndex == -1 ? kOhsDefaultModel : modelIndex;
    ApplyOhsModel(instrument);
}

std::string MagModelName(int modelIndex) {
    // Names count from 1, so index 0 carries the number 1 and index 11 the number 12.
    return IsMagModel(modelIndex) ? "Lumo-" + std::to_string(modelIndex + 1) : std::string();
}

std::string OhsModelName(int modelIndex) {
    return IsOhsModel(modelIndex) ? "Torva-" + std::to_string(modelIndex + 1) : std::string();
}

std::string ModelNameOf(const CMagInstru& instrument) {
    return MagModelName(instrument.modelIndex);
}

std::string ModelNameOf(const COhSInstru& instrument) {
    return OhsModelName(instrument.modelIndex);
}

std::string ModelPictureName(const CMagInstru& instrument) {
    // For an unknown index the name is empty and the result is just ".png".
    return MagModelName(instrument.modelIndex) + ".png";
}

std::string ModelPictureName(const COhSInstru& instrument) {
    const int index = instrument.modelIndex;
    if (!IsOhsModel(index)) return {};
    // Indexes 0 to 2 have .png pictures and 3 to 5 have .jpg.
    return OhsModelName(index) + (index <= 2 ? ".png" : ".jpg");
}

}  // namespace quorvel
