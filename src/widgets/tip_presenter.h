#pragma once

#include <QString>

namespace quorvel {

// Shows a message to the operator and returns the answer. The default shows the message
// box; a test puts its own in place to see the text and give the answer.
class CTipPresenter {
public:
    virtual ~CTipPresenter() = default;
    // form: 1 notice, 2 yes/no question, 3 error. Returns 6 for yes, 1 for the notice and
    // error button, 2 otherwise.
    virtual int Present(int form, const QString& text) = 0;
    // A notice with a second button that does something, captioned action. Returns 7 when
    // that button was pressed, 1 for the notice's own button, 2 otherwise.
    virtual int PresentWithAction(const QString& text, const QString& action) {
        (void)action;
        return Present(1, text);
    }
};

// The presenter in use.
CTipPresenter& TipPresenter();
// Puts a presenter in place (null: the default) and returns the one it replaces.
CTipPresenter* SetTipPresenter(CTipPresenter* presenter);

// Puts a presenter in place for the life of the scope.
class CTipPresenterScope {
public:
    explicit CTipPresenterScope(CTipPresenter& presenter)
        : previous_(SetTipPresenter(&presenter)) {}
    ~CTipPresenterScope() { SetTipPresenter(previous_); }
    CTipPresenterScope(const CTipPresenterScope&) = delete;
    CTipPresenterScope& operator=(const CTipPresenterScope&) = delete;

private:
    CTipPresenter* previous_;
};

}  // namespace quorvel
