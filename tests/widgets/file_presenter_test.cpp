/*
 * Tests the conversion of pipe-separated file filters into Qt dialog filters. It also tests that
 * the file chooser can be swapped for a recording presenter, which stores each request and returns
 * a preset answer. SetFilePresenter returns the one it replaces, so a test can restore it
 * afterwards.
 */
#include "widgets/file_presenter.h"

#include <gtest/gtest.h>

#include "support/recording_presenters.h"
#include "widget_test_support.h"

namespace quorvel {
namespace {

TEST(FileDialogFilter, PipeFiltersBecomeDialogFilters) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case c : {
             Case{"Experiment File(*.proc)|*.proc||", "Experiment File(*.proc)"},
             Case{"Data File(*.csv)|*.csv||", "Data File(*.csv)"},
             Case{"Programs|*.proc;*.proc_os|All files|*.*||",
                  "Programs (*.proc *.proc_os);;All files (*.*)"},
             Case{"", ""},
             Case{"Unfinished|", ""},
         }) {
        // A single pair whose name already holds its pattern keeps just the name. Several patterns
        // become a space-separated list in brackets and pairs are joined by ";;". Empty or
        // unfinished input gives an empty filter.
        EXPECT_EQ(DialogFilter(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    }
}

TEST(FilePresenter, ATestPresenterSeesTheRequestAndGivesTheAnswer) {
    test::CRecordingFilePresenter presenter;
    presenter.answer = QStringLiteral("/tmp/run.csv");
    CFilePresenter* previous = SetFilePresenter(&presenter);
    CFileRequest request;
    request.save = true;
    request.filter = QStringLiteral("Data File(*.csv)|*.csv||");
    EXPECT_EQ(ChooseFile(request), QStringLiteral("/tmp/run.csv"));
    // The presenter is restored before the assertions, so a failing ASSERT cannot leave the
    // recording presenter in place for later tests.
    SetFilePresenter(previous);
    ASSERT_EQ(presenter.requests.size(), 1u);
    EXPECT_TRUE(presenter.requests[0].save);
    EXPECT_NE(&FilePresenter(), &presenter);
}

}  // namespace
}  // namespace quorvel
