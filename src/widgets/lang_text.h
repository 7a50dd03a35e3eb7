#pragma once

#include <QString>

namespace quorvel {

// An operator text of the language service by its id; empty when the service is missing.
QString LangText(int id);

}  // namespace quorvel
