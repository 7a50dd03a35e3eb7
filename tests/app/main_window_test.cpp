#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "app/quorvel_app.h"
#include "app/quorvel_dlg.h"
#include "language/language_info.h"
#include "panels/set_dlg.h"
#include "panels/work_dlg.h"
#include "support/recording_presenters.h"
#include "support/temp_dir.h"
#include "widgets/lang_text.h"
#include "widgets/ui_scale.h"
#include "widgets/window_id.h"

namespace quorvel {
namespace {

// The main window on a 1920 x 1030 work area, with an unconnected instrument, its boxes
// answered by a recording presenter and its files in a folder of the test's own.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        app.LangInfo = CLanguageInfo::GetInstance();
        app.LangInfo->language = 1;
        app.ProgDir = dir.Dir();
        g_FontFace = QStringLiteral("Arial");
        g_WorkArea = QRect(0, 0, 1920, 1030);
        g_ScaleX = g_ScaleY = g_ScaleXY = 1.0;
    }
    void TearDown() override { window.reset(); }

    void Open() {
        window = std::make_unique<CQuorvelDlg>(app);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    template <class T = QWidget>
    T* Find(int id) const {
        return FindById<T>(window.get(), id);
    }

    test::CTempDir dir;
    CQuorvelApp app;
    test::CRecordingTipPresenter tips;
    CTipPresenterScope tipScope{tips};
    std::unique_ptr<CQuorvelDlg> window;
};

TEST_F(MainWindow, Picture) {
    Open();
    window->grab().save("/tmp/h14pics/offscreen.png");
    auto dump = [](QWidget* w) { printf("%s vis=%d geo=%d,%d %dx%d win=%d\n", w->metaObject()->className(), w->isVisible(), w->x(), w->y(), w->width(), w->height(), w->isWindow()); };
    dump(&window->WorkPage());
    dump(&window->WorkPage().MagPage());
    dump(window->WorkPage().MagPage().hostedPanel);
    dump(&window->WorkPage().OhsPage());
}

}  // namespace
}  // namespace quorvel
