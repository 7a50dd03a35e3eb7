#pragma once

#include <QString>
#include <QWidget>

namespace quorvel {

// A small window in the middle of the screen that says the station is searching for its
// instrument, with the busy cursor, while discovery holds the window thread.
class CStartupNotice : public QWidget {
public:
    explicit CStartupNotice(const QString& text);
    ~CStartupNotice() override;
    CStartupNotice(const CStartupNotice&) = delete;
    CStartupNotice& operator=(const CStartupNotice&) = delete;

    // Shows the notice and lets the window system draw it before the thread blocks.
    void ShowNow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    bool painted_ = false;
};

}  // namespace quorvel
