#pragma once

#include <QImage>

// The station's icon for the desktop's menus at size x size pixels: a stirred beaker on a
// hot plate, on a rounded tile in the station's blues. Drawn at each size, not scaled.
QImage DrawAppIcon(int size);
