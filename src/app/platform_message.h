#pragma once

#include <QString>

namespace quorvel {

// The platform's own message box, used before the station's windows exist (the start-up
// errors). Replaceable, so a test can see the text and the caption.
class CPlatformMessagePresenter {
public:
    virtual ~CPlatformMessagePresenter() = default;
    virtual void ShowInformation(const QString& caption, const QString& text) = 0;
};

CPlatformMessagePresenter& PlatformMessagePresenter();
// Puts a presenter in place (null: the default) and returns the one it replaces.
CPlatformMessagePresenter* SetPlatformMessagePresenter(CPlatformMessagePresenter* presenter);

}  // namespace quorvel
