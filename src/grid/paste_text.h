#pragma once

#include <QStringView>
#include <functional>
#include <vector>

namespace quorvel {

// Results of reading a pasted text.
enum PasteTextResult : int {
    kPasteTextOk = 0,
    kPasteTextEmpty = -3,
    kPasteNoCompleteLine = -4,
};

// Cuts a pasted text into lines at each line feed (text after the last one is ignored) and
// each line into fields at each "/" (text after the last "/" is ignored, so a carriage
// return of a Windows line is dropped). Hands every complete line's fields to onLine
// until it returns false. A line is cut into at most maxFields + 1 fields, so a line of
// millions of "/" costs no more than a usable one.
int ForEachPasteLine(QStringView text, size_t maxFields,
                     const std::function<bool(const std::vector<QStringView>& fields)>& onLine);

}  // namespace quorvel
