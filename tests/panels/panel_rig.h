#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/control/instrument_controller.h"
#include "grid/my_edit_lst.h"
#include "language/language_info.h"
#include "panels/ctrl_panel.h"
#include "panels/window_thread.h"
#include "support/exp_rig.h"
#include "support/recording_presenters.h"
#include "support/temp_dir.h"
#include "widgets/file_presenter.h"
#include "widgets/lang_text.h"
#include "widgets/tip_presenter.h"
#include "widgets/window_id.h"

namespace quorvel::test {

// An operator text, and a format text filled as the station fills it.
inline QString Text(int id) {
    return LangText(id);
}

inline QString Format(int id, const std::vector<CTextArg>& args) {
    return QString::fromStdString(FormatText(Text(id).toStdString(), args));
}

// Stands in for the main window: drops repeated codes and hands the rest to the panel.
class CCodeOwner : public CEditModeAbs {
public:
    int SetEditMode(int code, bool redraw) override {
        if (code == last) return 1;
        last = code;
        codes.push_back(code);
        if (panel != nullptr) panel->SetEditMode(code, redraw);
        return code == 0 ? 2 : 0;
    }

    CEditModeAbs* panel = nullptr;
    int last = 0;
    std::vector<int> codes;
};

// A panel of type Panel on a simulated instrument (ExpRig) and its controller, its boxes
// and file dialogs answered by recording presenters, in English, with a folder of the
// test's own.
template <class Panel, class ExpRig>
class CPanelRig {
public:
    explicit CPanelRig(int model, sim::CSimOptions options = {})
        : rig(model, std::move(options)), tipScope_(tips) {
        previousFiles_ = SetFilePresenter(&files);
        CLanguageInfo::GetInstance()->language = 1;
    }
    ~CPanelRig() {
        panel.reset();
        SetFilePresenter(previousFiles_);
    }
    CPanelRig(const CPanelRig&) = delete;
    CPanelRig& operator=(const CPanelRig&) = delete;

    template <class T = QWidget>
    T* Find(int id) const {
        return FindById<T>(panel.get(), id);
    }
    void Click(int id) { QTest::mouseClick(Find(id), Qt::LeftButton); }
    void Type(int id, const QString& text) { Find<CMyEd>(id)->SetText(text); }
    QString Field(int id) const { return Find<CMyEd>(id)->FieldText(); }
    QString Label(int id) const { return Find<CMySt>(id)->Text(); }
    // 1 the button shows its start caption, 2 its stop caption.
    int Mode(int id) const { return Find<CMyRunStopBt>(id)->Mode(); }
    bool Enabled(int id) const { return Find(id)->isEnabled(); }
    // Handles posted messages until the condition holds or the time is up.
    bool WaitFor(const std::function<bool()>& condition, int ms = 8000) {
        return QTest::qWaitFor(condition, ms);
    }
    QString LastBox() const { return tips.shown.empty() ? QString() : tips.shown.back().text; }
    CMyEditLst& List() const { return panel->StepList(); }
    void FillRow(int row, const QStringList& cells) {
        for (int c = 0; c < cells.size(); ++c)
            List().SetCellText(cells[c], row, c, false);
    }
    // After a save was asked for: an empty refusal means the file dialog opened with
    // `filter` and no box; otherwise that box and no file dialog.
    void ExpectSaveOutcome(const QString& refusal, const QString& filter) const {
        if (refusal.isEmpty()) {
            EXPECT_TRUE(tips.shown.empty()) << LastBox().toStdString();
            ASSERT_EQ(files.requests.size(), 1u);
            EXPECT_EQ(files.requests[0].filter, filter);
        } else {
            EXPECT_EQ(LastBox(), refusal);
            EXPECT_TRUE(files.requests.empty());
        }
    }
    // Double-clicks a cell of the step list and types over its text in the editor that
    // opens; the edit stays open.
    void EditCell(int row, int column, const QString& typed) {
        CMyEditLst& list = List();
        list.EnsureRowVisible(row);
        QTest::mouseDClick(&list, Qt::LeftButton, {}, list.CellRect(row, column).center());
        QTest::keyClicks(QApplication::focusWidget(), typed);
    }
    // The window ids the focus visits from control `id` on, Tab pressed `steps` times;
    // 0 stands for the step list.
    std::vector<int> TabOrderFrom(int id, size_t steps) {
        Find(id)->setFocus(Qt::TabFocusReason);
        const auto current = [this] {
            QWidget* focus = QApplication::focusWidget();
            return focus == &List() ? 0 : WindowId(focus);
        };
        std::vector<int> order = {current()};
        for (size_t i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.push_back(current());
        }
        return order;
    }
    // Chooses a model as the operator does, and lets the panel handle it.
    void ChooseModel(int index) {
        Find<CMyCb>(CCtrlPanel::kModelSelector)->SelectItem(index, false);
        QCoreApplication::sendPostedEvents();
    }

    ExpRig rig;
    CWindowThread windowThread;
    CInstrumentController controller{
        std::make_unique<std::remove_reference_t<decltype(rig.family)>>(rig.exp), windowThread};
    CTempDir dir;
    CCodeOwner owner;
    CRecordingTipPresenter tips;
    CRecordingFilePresenter files;
    std::unique_ptr<Panel> panel;

protected:
    // Shows a made panel, as its page does.
    void Show() {
        owner.panel = panel.get();
        panel->resize(1920, 958);
        panel->show();
        panel->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    }

private:
    CTipPresenterScope tipScope_;
    CFilePresenter* previousFiles_ = nullptr;
};

}  // namespace quorvel::test
