#pragma once

#include <cstdio>

#include "platform/file_places.h"

namespace quorvel {

// Whether this copy of the station finds its files: the text table loads whole, every
// picture it draws can be read, and the settings and log folders can be created and written.
// Prints the places and each problem to out. 0 all is well; 1 something is missing.
int CheckInstall(const CFilePlaces& places, std::FILE* out);

}  // namespace quorvel
