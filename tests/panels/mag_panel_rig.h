#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <vector>

#include "language/language_info.h"
#include "panels/mag_ctrl_dlg.h"
#include "support/exp_rig.h"
#include "support/recording_presenters.h"
#include "support/temp_dir.h"
#include "widgets/file_presenter.h"
#include "widgets/tip_presenter.h"
#include "widgets/window_id.h"

namespace quorvel::test {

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

// The magnetic panel on a simulated instrument, its boxes and file dialogs answered by
// recording presenters, its settings file in a folder of the test's own.
class CMagPanelRig {
public:
    explicit CMagPanelRig(int model, sim::CSimOptions options = {})
        : rig(model, std::move(options)), tipScope_(tips) {
        previousFiles_ = SetFilePresenter(&files);
        CLanguageInfo::GetInstance()->language = 1;
    }
    // Makes and shows the panel, with the remembered values as they stand.
    void Open() {
        panel = std::make_unique<CMagCtrlDlg>(rig.exp, remembered, dir.Dir(), owner);
        owner.panel = panel.get();
        panel->resize(1920, 958);
        panel->show();
    }
    ~CMagPanelRig() {
        panel.reset();
        SetFilePresenter(previousFiles_);
    }
    CMagPanelRig(const CMagPanelRig&) = delete;
    CMagPanelRig& operator=(const CMagPanelRig&) = delete;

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
    sim::CMagSimState Instrument() { return rig.Model().State(); }

    CMagExpRig rig;
    CTempDir dir;
    CRememberedSettings remembered;
    CCodeOwner owner;
    CRecordingTipPresenter tips;
    CRecordingFilePresenter files;
    std::unique_ptr<CMagCtrlDlg> panel;

private:
    CTipPresenterScope tipScope_;
    CFilePresenter* previousFiles_ = nullptr;
};

}  // namespace quorvel::test
