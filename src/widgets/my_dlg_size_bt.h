#pragma once

#include "widgets/my_bt.h"

namespace quorvel {

// A caption button of the main window: a white glyph, on a rounded fill of the state's
// colour while hovered, pressed or disabled, and straight on the caption band behind it in
// the normal state.
class CMyDlgSizeBt : public CMyBt {
public:
    enum : int { kMinimize = 1, kSizeToggle = 2, kClose = 3 };

    explicit CMyDlgSizeBt(QWidget* parent = nullptr, int id = 0, int kind = kClose);

    void SetKind(int kind);
    int Kind() const { return kind_; }

protected:
    void DrawFace(QPainter& painter) override;
    QString Caption() const override { return QString(); }
    bool FillsItsRect() const override { return false; }

private:
    int kind_;
};

}  // namespace quorvel
