#pragma once

#include <QString>

namespace quorvel {

// What an open or save dialog asks for.
struct CFileRequest {
    bool save = false;
    // Filter in the program's notation: pairs of description and patterns separated by
    // '|' and ended by "||", e.g. "Experiment File(*.proc)|*.proc||".
    QString filter;
    QString defaultSuffix;  // added to a saved name without one, e.g. "proc"
    QString directory;      // where the dialog starts; empty: its own choice
    bool confirmOverwrite = true;
};

// Lets the operator choose a file. The default shows the file dialog; a test puts its own
// in place to see the request and give the answer.
class CFilePresenter {
public:
    virtual ~CFilePresenter() = default;
    // The chosen path, or an empty text when the operator cancelled.
    virtual QString Choose(const CFileRequest& request) = 0;
};

CFilePresenter& FilePresenter();
// Puts a presenter in place (null: the default) and returns the one it replaces.
CFilePresenter* SetFilePresenter(CFilePresenter* presenter);

// Shorthand for FilePresenter().Choose(request).
QString ChooseFile(const CFileRequest& request);

// The filter in the file dialog's notation: "Description (patterns)" entries joined by
// ";;". A description that already ends in its patterns in parentheses is kept as it is.
QString DialogFilter(const QString& filter);

}  // namespace quorvel
