#pragma once

#include "widgets/my_bt.h"

namespace quorvel {

// A start/stop button: mode 1 shows the start caption, 2 the stop caption, 0 no text.
class CMyRunStopBt : public CMyBt {
public:
    using CMyBt::CMyBt;

    void SetCaptions(const QString& start, const QString& stop);
    void SetMode(int mode);
    int Mode() const { return mode_; }

protected:
    QString Caption() const override;

private:
    QString start_;
    QString stop_;
    int mode_ = 1;
};

}  // namespace quorvel
