#pragma once

#include "widgets/my_bt.h"

namespace quorvel {

// A start/stop button: it shows the start caption, the stop caption or no text.
class CMyRunStopBt : public CMyBt {
public:
    using CMyBt::CMyBt;

    static constexpr int kNoCaption = 0;
    static constexpr int kStartMode = 1;
    static constexpr int kStopMode = 2;

    void SetCaptions(const QString& start, const QString& stop);
    void SetMode(int mode);
    int Mode() const { return mode_; }

protected:
    QString Caption() const override;

private:
    QString start_;
    QString stop_;
    int mode_ = kStartMode;
};

}  // namespace quorvel
