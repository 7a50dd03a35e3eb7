#pragma once

#include <QRgb>
#include <QString>

namespace quorvel {

// Layout and colours of a curve view; colours are RGB.
struct CCrvLook {
    static constexpr QRgb kFrameColor = qRgb(0xA4, 0xA4, 0xA4);
    static constexpr QRgb kYLabelColor = qRgb(0x56, 0x56, 0x56);
    static constexpr QRgb kXLabelColor = qRgb(0, 0, 0);

    int LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
    QRgb BackColor = qRgb(0xFF, 0xFF, 0xFF);
    QRgb PlotColor = qRgb(0xFF, 0xFF, 0xFF);
    bool HGridOn = true, VGridOn = true;
    int HGridWidth = 1, VGridWidth = 1;  // heavy lines are twice as wide
    QRgb HGridColor = qRgb(0xCF, 0xCA, 0xC1);
    QRgb VGridColor = qRgb(0xCF, 0xCA, 0xC1);
    QString XAxisTitle, YAxisTitle;  // empty: not drawn

    bool operator==(const CCrvLook&) const = default;
};

}  // namespace quorvel
