#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace quorvel {

// The font description in the platform's terms; height and width in pixels, weight on the
// 100..900 scale (400 regular, 700 bold).
struct CLogFont {
    int height = 16;
    int width = 0;  // 0: the face's own width
    int escapement = 0;
    int orientation = 400;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 0;
    int outPrecision = 0;
    int clipPrecision = 0;
    int quality = 2;            // proof
    int pitchAndFamily = 0x42;  // variable pitch, Swiss family
    QString face = QStringLiteral("微软雅黑");
};

// Font holder shared by the dialogs and the owner-drawn controls: the description, the
// font made from it, the text colour and the height last applied.
class CFontSet {
public:
    // Height unit of SetFont: points (converted at 96 dots per inch) or pixels.
    static constexpr int kUnitPoints = 2;
    static constexpr int kUnitPixels = 0;

    CFontSet();
    virtual ~CFontSet() = default;

    // Replaces face, height and weight and rebuilds the font. unit kUnitPoints means the
    // height is in points (height * 96 / 72 pixels); any other unit means pixels.
    void SetFont(const QString& face, int height, int weight, int unit = kUnitPixels);
    // Rebuilds the font from a changed description.
    void ApplyLogFont(const CLogFont& description);

    const QFont& Font() const { return font_; }
    const CLogFont& LogFont() const { return logFont_; }
    int FontHeight() const { return fontHeight_; }

    QColor TextColor() const { return textColor_; }
    void SetTextColor(QColor color) { textColor_ = color; }

protected:
    // Called after the font changed, so a control can re-measure and repaint.
    virtual void OnFontChanged() {}

private:
    CLogFont logFont_;
    QFont font_;  // made from logFont_, so declared after it
    QColor textColor_ = QColor(0, 0, 0);
    int fontHeight_ = 16;
};

// The check button's font holder: the same kind.
using CFontSetCkbt = CFontSet;

// The font a description stands for.
QFont MakeFont(const CLogFont& description);

}  // namespace quorvel
