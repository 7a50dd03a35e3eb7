/*
 * Cuts pasted step text for the paste command: ForEachPasteLine walks the text one line feed at a
 * time, and SplitFields refills one reused vector with views into the text for each line.
 */
#include "grid/paste_text.h"

namespace quorvel {

namespace {

void SplitFields(QStringView line, size_t maxFields, std::vector<QStringView>* fields) {
    fields->clear();
    qsizetype start = 0;
    for (qsizetype slash = line.indexOf(u'/'); slash >= 0 && fields->size() <= maxFields;
         slash = line.indexOf(u'/', start)) {
        fields->push_back(line.sliced(start, slash - start));
        start = slash + 1;
    }
}

}  // namespace

int ForEachPasteLine(QStringView text, size_t maxFields,
                     const std::function<bool(const std::vector<QStringView>& fields)>& onLine) {
    if (text.isEmpty()) return kPasteTextEmpty;
    if (!text.contains(u'\n')) return kPasteNoCompleteLine;
    std::vector<QStringView> fields;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(u'\n'); end >= 0; end = text.indexOf(u'\n', start)) {
        SplitFields(text.sliced(start, end - start), maxFields, &fields);
        start = end + 1;
        // A line without any "/" still reaches onLine, with an empty field list; a false return
        // ends the walk, yet the result is still kPasteTextOk.
        if (!onLine(fields)) break;
    }
    return kPasteTextOk;
}

}  // namespace quorvel
