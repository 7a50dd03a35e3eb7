#pragma once

#include <QLineEdit>
#include <functional>

#include "widgets/my_bt.h"

namespace quorvel {

// The tab of one instrument in the band above the work page. A mark at its left tells at a
// glance how the instrument is; a double click or F2 asks to rename it.
class CInstrumentTab : public CMyBt {
public:
    enum class Mark { kIdle, kRunning, kLinkLost, kNotConnected };

    using CMyBt::CMyBt;

    // Repaints only when the mark changes; the mark's words become the tab's description.
    void SetMark(Mark mark, const QString& words);
    Mark CurrentMark() const { return mark_; }

    std::function<void()> renameRequested;

protected:
    void DrawFace(QPainter& painter) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Mark mark_ = Mark::kIdle;
};

// The field that edits an instrument's name over its tab: Enter or leaving it keeps the
// name, Escape keeps the old one.
class CTabNameEditor : public QLineEdit {
public:
    explicit CTabNameEditor(QWidget* parent);

    // Opens over the tab with the name; done gets the name typed, or nothing on Escape.
    void Open(const CMyBt& tab, const QString& name, std::function<void(const QString&)> done);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Finish(bool keep);

    std::function<void(const QString&)> done_;
};

}  // namespace quorvel
