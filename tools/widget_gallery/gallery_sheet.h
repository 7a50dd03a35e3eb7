#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

// A white sheet on which the gallery lays out samples in rows, each row with a title.
class CGallerySheet : public QWidget {
public:
    explicit CGallerySheet(const QString& title, int width, int height);

    // Starts a new row of samples with its title; samples then go left to right.
    void BeginRow(const QString& title, int height);
    // Places a control (owned by the sheet) at the next place of the row, with a caption;
    // a slot wider than the control leaves room for a long caption.
    template <class T>
    T& Add(std::unique_ptr<T> control, int width, const QString& caption = QString(),
           int slot = 0) {
        T& placed = *control;
        Place(placed, width, caption, std::max(slot, width));
        controls_.push_back(std::move(control));
        return placed;
    }
    // A picture of the sheet with everything on it.
    QImage Render();

    // The font the sheet's titles and captions use.
    static QFont TitleFont(int pixelSize, bool bold);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct CText {
        QRect place;
        QString text;
        bool title;
    };
    void Place(QWidget& control, int width, const QString& caption, int slot);

    QString title_;
    std::vector<CText> texts_;
    std::vector<std::unique_ptr<QWidget>> controls_;
    int rowTop_ = 56;
    int rowHeight_ = 0;
    int nextX_ = 0;
};

namespace quorvel {
class CMyBt;
}

// Puts a button into a state (normal, hover, pressed, disabled) the way the pointer would.
void DriveState(quorvel::CMyBt& button, int state);

// Writes an image as PNG into the folder; false (with a message) when it cannot.
bool SaveImage(const QImage& image, const QString& folder, const QString& name);
