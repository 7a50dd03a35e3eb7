/*
 * Keeps two captions and a mode and answers Caption from them; each change also renews the
 * accessible name and repaints.
 */
#include "widgets/my_run_stop_bt.h"

namespace quorvel {

void CMyRunStopBt::SetCaptions(const QString& start, const QString& stop) {
    start_ = start;
    stop_ = stop;
    setAccessibleName(Caption());
    update();
}

void CMyRunStopBt::SetMode(int mode) {
    mode_ = mode;
    setAccessibleName(Caption());
    update();
}

QString CMyRunStopBt::Caption() const {
    if (mode_ == 1) return start_;
    if (mode_ == 2) return stop_;
    return QString();
}

}  // namespace quorvel
