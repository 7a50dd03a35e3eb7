/*
 * Checks a picture tool's single argument and makes its output folder. It returns kFolderReady to
 * go on, otherwise the exit code.
 */
#include "picture_folder.h"

#include <QDir>
#include <QString>
#include <cstdio>
#include <cstring>

namespace quorvel::tools {

int PreparePictureFolder(const char* name, const char* usage) {
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
        std::printf("%s\n", usage);
        return 0;
    }
    // Any other dash argument is an unknown option.
    if (name[0] == '-') {
        std::fprintf(stderr, "unknown option %s\n%s\n", name, usage);
        return 2;
    }
    if (!QDir().mkpath(QString::fromLocal8Bit(name))) {
        std::fprintf(stderr, "cannot create %s\n", name);
        return 1;
    }
    return kFolderReady;
}

}  // namespace quorvel::tools
