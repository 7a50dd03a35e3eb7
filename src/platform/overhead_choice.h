#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// The overhead stirrer's port and model, remembered in "SoftParameter.ini" in a section of
// their own so that the magnetic stirrer's section stays as it is.
inline constexpr std::string_view kOverheadSection = "OverheadStir";

struct COverheadChoice {
    std::string port;    // empty: nothing to reconnect at start
    int32_t model = -1;  // -1: none chosen
};

// Reads dir (the settings folder, with its trailing '/') + "SoftParameter.ini". A missing
// file or key gives the defaults above; a model outside 0..5 reads as -1.
COverheadChoice ReadOverheadChoice(const std::string& dir);

// Writes both keys in one replacement of the file, keeping the rest of it. 0 written,
// otherwise a kProfile... code of profile_file.h and the file is unchanged.
int WriteOverheadChoice(const std::string& dir, const COverheadChoice& choice);

}  // namespace quorvel
