/*
 * Routes file choices through a replaceable presenter. By default the presenter runs a modal
 * QFileDialog over the dialog owner, and DialogFilter turns the program's '|' filter notation into
 * the dialog's notation.
 */
#include "widgets/file_presenter.h"

#include "widgets/presenter_slot.h"

#include <QFileDialog>
#include <QStringList>

#include "widgets/dialog_owner.h"

namespace quorvel {

namespace {

class CDialogFilePresenter : public CFilePresenter {
public:
    QString Choose(const CFileRequest& request) override {
        QFileDialog dialog(DialogOwner(), QString(), request.directory,
                           DialogFilter(request.filter));
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // With confirmOverwrite false, the dialog accepts an existing file name without asking.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        dialog.setDefaultSuffix(request.defaultSuffix);
        // Cancelling or closing the dialog yields an empty text, which callers read as no choice.
        if (dialog.exec() != QDialog::Accepted) return QString();
        // value(0) gives an empty text when no file is selected, rather than indexing an empty
        // list.
        return dialog.selectedFiles().value(0);
    }
};

CDialogFilePresenter g_dialogPresenter;
CPresenterSlot<CFilePresenter> g_slot(g_dialogPresenter);

}  // namespace

CFilePresenter& FilePresenter() {
    return g_slot.Get();
}

CFilePresenter* SetFilePresenter(CFilePresenter* presenter) {
    return g_slot.Replace(presenter);
}

QString ChooseFile(const CFileRequest& request) {
    return FilePresenter().Choose(request);
}

QString DialogFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are read two at a time. For "Experiment File(*.proc)|*.proc||", the split gives the
    // description, "*.proc", "" and "", and the second pair is skipped because its patterns are
    // empty.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        // An entry without patterns would read as a file name pattern: left out.
        if (patterns.isEmpty()) continue;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "Experiment File(*.proc)" already ends in "(*.proc)" and is kept unchanged;
        // "Text|*.txt;*.log" becomes "Text (*.txt *.log)".
        if (description.endsWith(QLatin1Char('(') + patterns + ')')) {
            entries << description;
        } else {
            entries << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
        }
    }
    return entries.join(QStringLiteral(";;"));
}

}  // namespace quorvel
