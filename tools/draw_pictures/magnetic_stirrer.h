#pragma once

#include <QImage>

// The picture of magnetic model index 0..11: a hot-plate stirrer with a beaker, drawn
// after the model's functions (stirring, heating, heating modes, timer).
QImage DrawMagneticStirrer(int modelIndex);
