#include "app/platform_message.h"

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
CPlatformMessagePresenter* g_presenter = nullptr;

}  // namespace

CPlatformMessagePresenter& PlatformMessagePresenter() {
    return g_presenter != nullptr ? *g_presenter : g_defaultPresenter;
}

CPlatformMessagePresenter* SetPlatformMessagePresenter(CPlatformMessagePresenter* presenter) {
    CPlatformMessagePresenter* previous = g_presenter;
    g_presenter = presenter;
    return previous;
}

}  // namespace quorvel
