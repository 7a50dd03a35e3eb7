#pragma once

#include <QImage>

// The picture of overhead model index 0..5: the drive on its stand with the stirring rod
// and impeller in a beaker.
QImage DrawOverheadStirrer(int modelIndex);
