/*
 * Checks an installation without opening a window. It prints where the files live, then tries to
 * load the text table and to read each picture the station draws. It also checks that the settings
 * and log folders can be created and written to. Each problem is printed as it is found and
 * counted, and the count decides the exit status.
 */
#include "app/install_check.h"

#include <unistd.h>

#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "device/instrument_models.h"
#include "device/mag_instru.h"
#include "device/ohs_instru.h"
#include "language/language_info.h"
#include "platform/program_dir.h"

namespace quorvel {

namespace {

// Four fixed pictures, then one model picture for each magnetic model index 0 to 11 and each
// overhead model index 0 to 5, named through a scratch instrument with only modelIndex set.
std::vector<std::string> PictureNames() {
    std::vector<std::string> names{"CheckBox.png", "icon_tipdlg_normal.png",
                                   "icon_tipdlg_query.png", "icon_tipdlg_error.png"};
    CMagInstru mag;
    for (int model = 0; model < 12; ++model) {
        mag.modelIndex = model;
        names.push_back(ModelPictureName(mag));
    }
    COhSInstru overhead;
    for (int model = 0; model < 6; ++model) {
        overhead.modelIndex = model;
        names.push_back(ModelPictureName(overhead));
    }
    return names;
}

bool Writable(const std::string& dir) {
    // EnsureDirectory runs first, so a missing folder that can be made still passes; access then
    // asks whether the real user may write there.
    return EnsureDirectory(dir) && access(dir.c_str(), W_OK) == 0;
}

}  // namespace

int CheckInstall(const CFilePlaces& places, std::FILE* out) {
    std::fputs(DescribeFilePlaces(places).c_str(), out);
    int problems = 0;
    const std::string table = places.dataDir + "language/language.csv";
    // A fresh CLanguageInfo is used for the check, so the program's own language state is left
    // alone.
    if (CLanguageInfo().InitLanguageText(table) != 0) {
        std::fprintf(out, "missing: the text table %s\n", table.c_str());
        ++problems;
    }
    for (const std::string& name : PictureNames()) {
        const std::string path = places.dataDir + "BkPic/" + name;
        // A null QImage means the file is missing or could not be decoded as an image.
        if (QImage(QString::fromStdString(path)).isNull()) {
            std::fprintf(out, "missing: the picture %s\n", path.c_str());
            ++problems;
        }
    }
    for (const std::string& dir : {places.configDir, places.logDir}) {
        if (!Writable(dir)) {
            std::fprintf(out, "not writable: %s\n", dir.c_str());
            ++problems;
        }
    }
    // Only the success line is printed here; each failure was already printed where it was found.
    std::fputs(problems == 0 ? "all files found\n" : "", out);
    return problems == 0 ? 0 : 1;
}

}  // namespace quorvel
