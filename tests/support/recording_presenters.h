#pragma once

#include <QString>
#include <vector>

#include "widgets/file_presenter.h"
#include "widgets/tip_presenter.h"

namespace quorvel::test {

// Records every message box a test causes and gives a fixed answer. Put in place with
// CTipPresenterScope.
class CRecordingTipPresenter : public CTipPresenter {
public:
    struct Shown {
        int form;
        QString text;
        QString action;  // the caption of a notice's action button
    };

    int Present(int form, const QString& text) override {
        shown.push_back({form, text, QString()});
        return answer;
    }
    int PresentWithAction(const QString& text, const QString& action) override {
        shown.push_back({1, text, action});
        return answer;
    }

    std::vector<Shown> shown;
    int answer = 1;
};

// Records every file dialog request and answers with a fixed path (empty: cancelled).
class CRecordingFilePresenter : public CFilePresenter {
public:
    QString Choose(const CFileRequest& request) override {
        requests.push_back(request);
        return answer;
    }

    std::vector<CFileRequest> requests;
    QString answer;
};

}  // namespace quorvel::test
