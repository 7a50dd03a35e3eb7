// What the soaks of the whole station share: boxes answered without an operator, and the
// window thread's event loop run for a while.
#pragma once

#include <QEventLoop>
#include <QString>
#include <QTimer>

#include "widgets/my_tip_dlg.h"
#include "widgets/tip_presenter.h"

namespace quorvel::soak {

// Answers every question yes and counts the error boxes (a run that ended on a failure, a
// start that was refused), keeping the last one's text.
class CSoakPresenter : public CTipPresenter {
public:
    int Present(int form, const QString& text) override {
        if (form == CMyTipDlg::kError) {
            ++errors;
            lastError = text;
        }
        return CMyTipDlg::kYes;
    }
    int errors = 0;
    QString lastError;
};

// Lets the station's event loop run for ms milliseconds.
inline void RunEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace quorvel::soak
