/*
 * Resolves picture file paths and draws single frames of horizontal picture strips.
 * DrawFrameFitted combines FitCentred with DrawFrame.
 */
#include "widgets/picture.h"

#include <QDir>
#include <QPainter>
#include <algorithm>

#include "platform/file_places.h"

namespace quorvel {

namespace {

QString& PictureDirSetting() {
    static QString dir;
    return dir;
}

}  // namespace

QString PictureDir() {
    const QString& dir = PictureDirSetting();
    if (!dir.isEmpty()) return dir;
    return QString::fromStdString(FilePlaces().dataDir) + QStringLiteral("BkPic/");
}

void SetPictureDir(const QString& dir) {
    // A trailing slash is added so that PicturePath can append file names, turning pics into
    // pics/. An empty dir brings back the default folder.
    PictureDirSetting() = dir.isEmpty() || dir.endsWith(QLatin1Char('/')) ? dir : dir + '/';
}

QString PicturePath(const QString& fileName) {
    return PictureDir() + fileName;
}

QRectF FitCentred(const QSizeF& size, const QRectF& target) {
    if (size.isEmpty()) return target;
    // A 100×50 size in a 200×200 target scales to 200×100 and is centred between y 50 and 150.
    QRectF fitted(QPointF(), size.scaled(target.size(), Qt::KeepAspectRatio));
    fitted.moveCenter(target.center());
    return fitted;
}

void CPicture::Set(const QString& path, int frameCount) {
    // The frame count is updated even for the same path, with 0 becoming 1 and 6 becoming 4. The
    // file is read again only when the path changes.
    frameCount_ = std::clamp(frameCount, 1, 4);
    if (path == path_) return;
    path_ = path;
    image_ = path.isEmpty() ? QImage() : QImage(path);
}

QSize CPicture::FrameSize() const {
    if (image_.isNull()) return QSize();
    // This is integer division: a 130-pixel strip of 4 frames gives frames 32 pixels wide.
    return QSize(image_.width() / frameCount_, image_.height());
}

void CPicture::DrawFrame(QPainter& painter, int index, const QRectF& target) const {
    if (image_.isNull() || index < 0 || index >= frameCount_ || target.isEmpty()) return;
    const QSize frame = FrameSize();
    const QRectF source(index * frame.width(), 0, frame.width(), frame.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_, source);
    painter.restore();
}

}  // namespace quorvel
