#pragma once

#include "widgets/font_set.h"

namespace quorvel {

// The two fonts of a curve view: the labels' and the axis titles'.
struct CCrvFtSet {
    CFontSet label;
    CFontSet title;
};

}  // namespace quorvel
