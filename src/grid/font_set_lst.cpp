/*
 * Holds the grid's header and title fonts, each built through MakeFont from a face, a height and a
 * weight. Both start with the face of LogFont() at height 16 and weight 400, and each setter
 * replaces its font as a whole.
 */
#include "grid/font_set_lst.h"

namespace quorvel {

namespace {

QFont MakeFace(const QString& face, int height, int weight) {
    CLogFont description;
    description.face = face;
    description.height = height;
    description.weight = weight;
    return MakeFont(description);
}

}  // namespace

CFontSetLst::CFontSetLst()
    : headerFont_(MakeFace(LogFont().face, 16, 400)),
      titleFont_(MakeFace(LogFont().face, 16, 400)) {}

void CFontSetLst::SetHeaderFont(const QString& face, int height, int weight) {
    headerFont_ = MakeFace(face, height, weight);
}

void CFontSetLst::SetTitleFont(const QString& face, int height, int weight) {
    titleFont_ = MakeFace(face, height, weight);
}

}  // namespace quorvel
