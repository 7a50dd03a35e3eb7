#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace quorvel {

// The folder the pictures are read from: "BkPic/" in the shared data folder of FilePlaces
// unless set.
QString PictureDir();
void SetPictureDir(const QString& dir);
// A picture file's path in that folder.
QString PicturePath(const QString& fileName);

// The largest rectangle of size's shape that fits into target, centred in it; target itself
// when size is empty.
QRectF FitCentred(const QSizeF& size, const QRectF& target);

// A picture strip of 1 to 4 equal frames side by side, loaded once per path. A missing or
// unreadable file is an empty picture that draws nothing.
class CPicture {
public:
    void Set(const QString& path, int frameCount);
    void Clear() { Set(QString(), 1); }

    bool IsSet() const { return !path_.isEmpty(); }
    bool IsLoaded() const { return !image_.isNull(); }
    const QString& Path() const { return path_; }
    int FrameCount() const { return frameCount_; }
    // Size of one frame in pixels; empty when not loaded.
    QSize FrameSize() const;

    // Draws frame index into target, smoothly scaled; nothing for an index out of range.
    void DrawFrame(QPainter& painter, int index, const QRectF& target) const;
    // The same, keeping the frame's shape, centred in target.
    void DrawFrameFitted(QPainter& painter, int index, const QRectF& target) const {
        DrawFrame(painter, index, FitCentred(FrameSize(), target));
    }

private:
    QString path_;
    int frameCount_ = 1;
    QImage image_;
};

}  // namespace quorvel
