#pragma once

#include <string>

#include "device/mag_replies.h"

namespace quorvel {

class CMagInstru;
class COhSInstru;

inline constexpr int kMagModelCount = 12;
inline constexpr int kOhsModelCount = 6;
inline constexpr int kMagDefaultModel = 9;  // used when identification found nothing
inline constexpr int kOhsDefaultModel = 4;

// The model index that identification bytes stand for, -1 for none.
int MagModelFromIdent(const CIdentRecord& ident);

// Capability flags and set-value ranges of the instrument's modelIndex.
void ApplyMagModel(CMagInstru& instrument);
void ApplyOhsModel(COhSInstru& instrument);

// What a panel does when it applies a model: an unknown index (-1) becomes the default,
// the command set follows the index, then the model's table row is applied.
void SetMagModel(CMagInstru& instrument, int modelIndex);
void SetOhsModel(COhSInstru& instrument, int modelIndex);

// "Lumo-1".."Lumo-12", "Torva-1".."Torva-6"; empty for other indexes.
std::string MagModelName(int modelIndex);
std::string OhsModelName(int modelIndex);
std::string ModelPictureName(const CMagInstru& instrument);
std::string ModelPictureName(const COhSInstru& instrument);

// The same for code that does not care which family it has.
inline void SetModel(CMagInstru& instrument, int modelIndex) {
    SetMagModel(instrument, modelIndex);
}
inline void SetModel(COhSInstru& instrument, int modelIndex) {
    SetOhsModel(instrument, modelIndex);
}
std::string ModelNameOf(const CMagInstru& instrument);
std::string ModelNameOf(const COhSInstru& instrument);

}  // namespace quorvel
