/*
 * Turns a local path into a file URL and returns whether the desktop agreed to open it.
 */
#include "app/open_folder.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace quorvel {

bool OpenFolder(const std::string& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

}  // namespace quorvel
