#pragma once

#include <QString>
#include <functional>

#include "widgets/my_ed.h"

namespace quorvel {

// The longest name an instrument may be given.
inline constexpr int kMaxInstrumentNameChars = 40;

// The name field of a connection strip: Enter or leaving the field gives the name typed,
// Escape shows the name as it was.
class CInstrumentNameField : public CMyEd {
public:
    explicit CInstrumentNameField(QWidget* parent = nullptr, int id = 0);

    // Told the name typed, blanks around it removed, when it differs from the one shown.
    std::function<void(const QString&)> named;

    // The instrument's name as it stands now.
    void ShowName(const QString& name);

protected:
    bool event(QEvent* event) override;
    void OnEnterKey() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void GiveName();

    QString shown_;
};

}  // namespace quorvel
