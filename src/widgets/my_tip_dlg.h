#pragma once

#include <QDialog>
#include <QPoint>

#include "widgets/background_cache.h"
#include "widgets/font_set.h"
#include "widgets/my_bt.h"
#include "widgets/my_st.h"
#include "widgets/rect_manage.h"
#include "widgets/window_id.h"
#include "widgets/window_message.h"

namespace quorvel {

// The program's message box: a notice, a yes/no question or an error, with an icon, the
// title text and a message that shrinks its font and then wraps to fit. Dragged by its
// top band; Escape answers "no".
class CMyTipDlg : public CMessageWindow<QDialog>,
                  public CFontSet,
                  public CRectManage,
                  public CCommandTarget {
public:
    enum Form { kNotice = 1, kQuestion = 2, kError = 3 };
    // Answers.
    static constexpr int kOk = 1;
    static constexpr int kNo = 2;
    static constexpr int kYes = 6;
    static constexpr int kAction = 7;  // the action button of a notice
    // Child window ids.
    static constexpr int kIdFirst = 1018;
    static constexpr int kIdSecond = 1019;
    static constexpr int kIdThird = 1076;
    static constexpr int kIdMessage = 1020;
    static constexpr int kIdIcon = 1021;

    explicit CMyTipDlg(QWidget* parent = nullptr);

    // The entry points every caller uses; they go through the tip presenter.
    static int ShowNotice(const QString& text);
    static int AskYesNo(const QString& text);  // 6 for yes, 2 otherwise
    static int ShowError(const QString& text);
    // A notice with a second button captioned action; kAction when it was pressed.
    static int ShowNoticeWithAction(const QString& text, const QString& action);
    // Shows the box modally over parent and returns the answer; a notice with an action
    // has a button for it beside its own.
    static int Run(int form, const QString& text, QWidget* parent,
                   const QString& action = QString());

    void SetMessage(const QString& text) { text_ = text; }
    void SetForm(int form) { form_ = form; }
    void SetAction(const QString& caption) { action_ = caption; }
    int Form() const { return form_; }
    int Answer() const { return answer_; }
    bool HasAction() const { return form_ == kNotice && !action_.isEmpty(); }
    // Builds and lays out the children; the first show does it at the latest.
    void InitDialog();

    void OnCommand(int id) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SizeAndCentre();
    void StyleButtons();
    void StyleMessage();
    void LayOut();
    void FitMessage();
    QString IconPath() const;
    void DrawBox(QPainter& painter);

    CMyBt first_;
    CMyBt second_;
    CMyBt third_;
    CMySt message_;
    CMySt icon_;
    CBackgroundCache background_;
    QString text_;
    QString action_;  // the caption of the notice's action button; empty: none
    int form_ = kNotice;
    int answer_ = kNo;
    // Scaled at construction from the design sizes.
    int boxWidth_;
    int boxHeight_;
    int titleHeight_;
    int messageFontHeight_;
    int extraHeight_ = 0;  // added below the message when the wrapped text needs it
    bool initialized_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
};

}  // namespace quorvel
