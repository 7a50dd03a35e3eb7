#pragma once

#include <QDialog>

#include "widgets/background_cache.h"
#include "widgets/dlg_info.h"
#include "widgets/font_set.h"
#include "widgets/rect_manage.h"
#include "widgets/window_id.h"
#include "widgets/window_message.h"

class QPainter;

namespace quorvel {

// Common base of the program's pages and dialogs: one initialisation sequence of
// overridable steps, layout on every size change, a background of one colour with a thin
// frame and the captions, and the dialog font. The background is drawn off-screen once and
// kept; children draw over it, and a child's repaint copies only the part under it.
class CMyBaseDlg : public CMessageWindow<QDialog>,
                   public CFontSet,
                   public CRectManage,
                   public CDlgInfo,
                   public CCommandTarget {
public:
    enum class Kind {
        ChildPage = 130,  // a borderless child window inside another window
        Popup = 129,      // a top-level dialog
    };

    explicit CMyBaseDlg(Kind kind, QWidget* parent = nullptr);

    // Runs the initialisation sequence once; called by the first show at the latest.
    void InitDialog();
    bool IsInitialized() const { return initialized_; }
    Kind DlgKind() const { return kind_; }

    void OnCommand(int /*id*/) override {}

    // Draws the background again at the next paint and repaints the dialog. Size, colours,
    // frame, font and text colour are noticed by themselves; a dialog whose captions
    // change (what DrawBackground draws) calls this.
    void InvalidateBackground();

protected:
    // The steps, in the order of their slots; InitDialog calls them in its own order.
    virtual void PrepareData() {}
    virtual void LoadValues() {}
    virtual void SetDlgFont();
    virtual void CreatePages() {}
    virtual void PlaceWindow() {}
    virtual void CreateChildren() {}
    virtual void StyleChildren() {}
    // Base: stores the client rectangle, empties the excluded list and computes the paint
    // region. A layout places the children, adds their rectangles with AddExcluded and
    // calls ComputeRegion at the end.
    virtual void LayoutChildren();
    virtual void ShowChildren() {}
    virtual void SetTexts() {}

    // Draws on the background image after the fill and the frame, with the dialog font,
    // its text colour selected: the place for captions. The picture is kept, so what is
    // drawn here must only change together with a call of InvalidateBackground.
    virtual void DrawBackground(QPainter& /*painter*/) {}

    // Places a child at a design rectangle (scaled) and records its place.
    void PlaceChild(QWidget* child, int x, int y, int width, int height);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What the kept background was drawn with, besides size and pixel ratio.
    struct CLookKey {
        QColor background;
        QColor frame;
        int frameWidth = 0;
        int captionHeight = 0;
        int captionFlag = 0;
        QFont font;
        QColor text;
        double scaleX = 0;
        double scaleY = 0;
        bool operator==(const CLookKey&) const = default;
    };
    CLookKey LookKey() const;
    void DrawBase(QPainter& painter);

    const Kind kind_;
    CBackgroundCache background_;
    CLookKey drawnWith_;
    bool initialized_ = false;
    bool initStarted_ = false;
};

}  // namespace quorvel
