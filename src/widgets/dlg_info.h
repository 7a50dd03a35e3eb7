#pragma once

#include <QColor>

namespace quorvel {

// Sizes are design pixels of the 1920 x 1030 design screen.
struct CCapInfo {
    int captionHeight = 72;
    int captionFlag = 0;  // set by dialogs that draw a caption
};

struct CFrameInfo {
    int frameWidth = 1;  // frame drawn inside the client area's edge
    QColor frameColor = QColor(209, 153, 226);
    int frameFlag = 0;  // cleared by the panels while they prepare their data
};

struct CDlgInfo : CCapInfo, CFrameInfo {
    int designWidth = 600;  // the size a pop-up dialog gives itself
    int designHeight = 400;
    QColor backgroundColor = QColor(255, 255, 255);
};

}  // namespace quorvel
