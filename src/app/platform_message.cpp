#include "app/platform_message.h"

#include "widgets/presenter_slot.h"

#include <QMessageBox>
#include <cstdio>

namespace quorvel {

namespace {

class CMessageBoxPresenter : public CPlatformMessagePresenter {
public:
    void ShowInformation(const QString& caption, const QString& text) override {
        // Also on stderr: the station may have been started from a terminal or a script.
        std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
        QMessageBox::information(nullptr, caption, text);
    }
};

CMessageBoxPresenter g_defaultPresenter;
CPresenterSlot<CPlatformMessagePresenter> g_slot(g_defaultPresenter);

}  // namespace

CPlatformMessagePresenter& PlatformMessagePresenter() {
    return g_slot.Get();
}

CPlatformMessagePresenter* SetPlatformMessagePresenter(CPlatformMessagePresenter* presenter) {
    return g_slot.Replace(presenter);
}

}  // namespace quorvel
