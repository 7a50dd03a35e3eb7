#pragma once

#include <QDir>

#include "app/primary_screen_scale.h"
#include "widgets/font_faces.h"
#include "widgets/picture.h"
#include "widgets/ui_scale.h"

namespace quorvel::soak {

// Fonts, pictures and scale as the station sets them at its start; the pictures come from
// the source tree when none lie beside the program.
inline void PrepareStationLook() {
    InstallFontFaces();
    g_FontFace = FontFaceFor(false);
    if (!QDir(PictureDir()).exists()) SetPictureDir(QStringLiteral(QUORVEL_PICTURE_SOURCE));
    ApplyPrimaryScreenScale();
}

}  // namespace quorvel::soak
