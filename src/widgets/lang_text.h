#pragma once

#include <QString>
#include <vector>

#include "language/language_info.h"

namespace quorvel {

// An operator text of the language service by its id; empty when the service is missing.
QString LangText(int id);
// An operator text with its placeholders filled (FormatText).
QString LangFormat(int id, const std::vector<CTextArg>& args);

}  // namespace quorvel
