/*
 * Drives the push, check, run-stop, caption-size buttons and the label through real Qt mouse and
 * key events on an owner window from COwnerTest. It then checks each widget's state, the command
 * ids the owner records and the grabbed pixels. Picture tests write solid-colour strips to a
 * temporary folder, so the colour at a point shows which frame was drawn. Frame choice and
 * FitCentred are pure functions, checked in table tests without a window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "widget_test_support.h"
#include "widgets/my_bt.h"
#include "widgets/my_check_bt.h"
#include "widgets/my_dlg_size_bt.h"
#include "widgets/my_run_stop_bt.h"
#include "widgets/my_st.h"
#include "widgets/picture.h"

namespace quorvel {
namespace {

using test::CountNear;
using test::Grab;
using test::Near;

// Pure primaries and a mid grey lie far apart, so Near cannot confuse one frame's colour with
// another's.
const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
           kGrey = qRgb(128, 128, 128);

// Writes a strip of solid frames of 10 x 10 pixels and returns its path.
QString WriteStrip(const QTemporaryDir& dir, const std::vector<QRgb>& colors) {
    // Frame i covers x from 10*i to 10*i+9. For example, three colours give a 30 x 10 image with
    // blue at x 20..29.
    QImage strip(10 * static_cast<int>(colors.size()), 10, QImage::Format_RGB32);
    QPainter painter(&strip);
    for (size_t i = 0; i < colors.size(); ++i) {
        painter.fillRect(QRect(10 * static_cast<int>(i), 0, 10, 10), QColor(colors[i]));
    }
    painter.end();
    // The name carries the colour count, so strips of different lengths in one folder do not
    // overwrite each other.
    const QString path = dir.filePath(QStringLiteral("strip%1.png").arg(colors.size()));
    strip.save(path);
    return path;
}

// What the window system delivers for a double click.
void DoubleClick(QWidget* widget, QPoint pos) {
    // The click already yields one command, and the tests expect the double-click and release that
    // follow to add none.
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

class ButtonsTest : public test::COwnerTest {
protected:
    QTemporaryDir dir;
};

TEST_F(ButtonsTest, PushButtonFollowsThePointerAndReportsAClickOnRelease) {
    // While the button is held: hover on entry, pressed on press, normal once dragged outside, and
    // pressed again on return. No command is given before the release.
    CMyBt button(&owner, 2253);
    Show(button, QRect(20, 20, 120, 40));
    QTest::mouseMove(&button, QPoint(60, 20));
    EXPECT_EQ(button.State(), CMyBt::kHover);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(button.State(), CMyBt::kPressed);
    QTest::mouseMove(&button, QPoint(200, 20));
    EXPECT_EQ(button.State(), CMyBt::kNormal);
    QTest::mouseMove(&button, QPoint(60, 20));
    EXPECT_EQ(button.State(), CMyBt::kPressed);
    EXPECT_TRUE(owner.commands.empty());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(owner.commands, std::vector<int>{2253});
    EXPECT_TRUE(button.Clicked());
    EXPECT_EQ(button.State(), CMyBt::kHover) << "the release ends the press";

    // Released outside: no click.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(60, 20));
    // Pressed inside but released outside, so the command list keeps its single entry.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(200, 20));
    EXPECT_EQ(owner.commands.size(), 1u);
}

TEST_F(ButtonsTest, ADoubleClickGivesOneCommand) {
    CMyBt button(&owner, 2240);
    Show(button, QRect(20, 20, 120, 40));
    DoubleClick(&button, QPoint(60, 20));
    EXPECT_EQ(owner.commands, std::vector<int>{2240});
    EXPECT_EQ(button.State(), CMyBt::kHover);
}

TEST_F(ButtonsTest, DisabledButtonIgnoresTheMouseAndDrawsGreenWithWhiteText) {
    CMyBt button(&owner, 1);
    button.SetText(QStringLiteral("Start"));
    button.SetFont(QStringLiteral("Arial"), 20, 700);
    Show(button, QRect(20, 20, 120, 40));
    QTest::mouseMove(&button, QPoint(60, 20));
    ASSERT_EQ(button.State(), CMyBt::kHover);
    button.Enable(false);
    EXPECT_EQ(button.State(), CMyBt::kDisabled);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_TRUE(owner.commands.empty());

    const QImage image = Grab(button);
    EXPECT_TRUE(Near(image.pixel(8, 20), 0xFF8FC5A3)) << std::hex << image.pixel(8, 20);
    // The corner pixel shows the owner's background through the rounded outline, within a
    // tolerance of 40.
    EXPECT_TRUE(Near(image.pixel(0, 0), qRgb(3, 91, 199), 40)) << "background behind the corner";
    EXPECT_GT(CountNear(image, QRect(30, 8, 60, 24), qRgb(255, 255, 255)), 20) << "white text";

    button.Enable(true);
    EXPECT_EQ(button.State(), CMyBt::kHover) << "the pointer is still over it";
}

TEST_F(ButtonsTest, ReEnabledButtonAwayFromThePointerLooksNormal) {
    CMyBt button(&owner, 1);
    Show(button, QRect(20, 20, 120, 40));
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(60, 20));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 20));
    button.Enable(false);
    // While the button is disabled, the pointer moves to the owner far from it. Enabling then
    // works out the state from the pointer's position, giving kNormal.
    QTest::mouseMove(&owner, QPoint(300, 250));
    button.Enable(true);
    EXPECT_EQ(button.State(), CMyBt::kNormal);
}

TEST_F(ButtonsTest, StateColoursOfTheSmoothAndGradientLooks) {
    CMyBt flat(&owner, 1), gradient(&owner, 2);
    CBtLook look;
    // fill[0] is black and fill2[0] is white. The top of the face (y 5) must come out dark and the
    // bottom (y 54) light.
    look.gradient = true;
    look.fill[0] = 0xFF000000;
    look.fill2[0] = 0xFFFFFFFF;
    gradient.SetLook(look);
    Show(flat, QRect(10, 10, 100, 60));
    Show(gradient, QRect(10, 100, 100, 60));
    const QImage plain = Grab(flat);
    EXPECT_TRUE(Near(plain.pixel(50, 30), 0xFFF1F1F1));
    EXPECT_TRUE(Near(plain.pixel(50, 0), 0xFFDDDDDD, 12)) << "outline";
    const QImage shaded = Grab(gradient);
    EXPECT_LT(qGray(shaded.pixel(50, 5)), 40);
    EXPECT_GT(qGray(shaded.pixel(50, 54)), 215);
}

TEST(ButtonFrames, StatesPickTheirFrameByFrameCount) {
    // Rows: frame count; columns: states 0..3.
    const int expected[4][4] = {{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 1, 2, 2}, {0, 1, 2, 3}};
    for (int count = 1; count <= 4; ++count) {
        for (int state = 0; state < 4; ++state) {
            EXPECT_EQ(CMyBt::FrameForState(state, count), expected[count - 1][state])
                << count << " frames, state " << state;
        }
    }
}

TEST_F(ButtonsTest, AThreeFramePictureShowsFrameOneOnHoverAndTwoWhenPressedOrDisabled) {
    CMyBt button(&owner, 1);
    // Stretch makes the 10 x 10 frame cover the whole 40 x 20 button, so the pixel at (20, 10)
    // carries the frame's colour.
    button.SetPicture(WriteStrip(dir, {kRed, kGreen, kBlue}), 3);
    button.SetPicturePlacement(CMyBt::Placement::Stretch);
    Show(button, QRect(10, 10, 40, 20));
    EXPECT_TRUE(Near(Grab(button).pixel(20, 10), kRed));
    QTest::mouseMove(&button, QPoint(20, 10));
    EXPECT_TRUE(Near(Grab(button).pixel(20, 10), kGreen));
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(Near(Grab(button).pixel(20, 10), kBlue));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(20, 10));
    // Disabled with three frames picks frame 2, the same as pressed, as in the table row {0, 1, 2,
    // 2}.
    button.Enable(false);
    EXPECT_TRUE(Near(Grab(button).pixel(20, 10), kBlue));
}

TEST_F(ButtonsTest, RunStopButtonShowsTheCaptionOfItsModeAndNoneInModeZero) {
    CMyRunStopBt runStop(&owner, 2240);
    CMyBt blank(&owner, 1);
    runStop.SetCaptions(QStringLiteral("Start"), QStringLiteral("Stop"));
    // The blank button, which has no caption, is the reference: in mode 0 the run-stop button must
    // draw exactly like it. The default mode shows "Start", and mode 2 shows "Stop".
    Show(runStop, QRect(10, 10, 100, 40));
    Show(blank, QRect(10, 60, 100, 40));
    const QImage start = Grab(runStop);
    runStop.SetMode(2);
    const QImage stop = Grab(runStop);
    runStop.SetMode(0);
    EXPECT_NE(start, stop);
    EXPECT_EQ(Grab(runStop), Grab(blank));
    EXPECT_NE(start, Grab(blank));
}

// Tab reaches the buttons; Space acts when it is let go, Enter at once; a focus that came
// from the keyboard shows as a ring, one that came from a click does not.
TEST_F(ButtonsTest, ButtonsActOnSpaceAndEnterAndShowAKeyboardFocus) {
    CMyBt push(&owner, 2253);
    CMyCheckBt check(&owner, 2261);
    check.SetText(QStringLiteral("Set speed"));
    Show(push, QRect(10, 10, 100, 40));
    Show(check, QRect(10, 60, 100, 40));
    // A mouse click gives the focus without a ring, so the clicked and unfocused images must
    // match.
    QTest::mouseClick(&push, Qt::LeftButton);
    ASSERT_TRUE(push.hasFocus());
    const QImage clicked = Grab(push);
    push.clearFocus();
    const QImage unfocused = Grab(push);
    EXPECT_EQ(clicked, unfocused) << "a click shows no ring";
    // Focus is put back with the mouse reason, so any ring seen later comes only from the Tab
    // moves.
    push.setFocus(Qt::MouseFocusReason);
    owner.commands.clear();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(check.hasFocus());
    // Backtab brings the focus back to the push button with a keyboard reason, so now the ring
    // must show.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(push.hasFocus());
    EXPECT_NE(Grab(push), unfocused) << "the keyboard's focus shows";
    // Space only presses the button; its release gives the first 2253. Return and keypad Enter
    // each give one more, three in all.
    QTest::keyPress(&push, Qt::Key_Space);
    EXPECT_EQ(push.State(), CMyBt::kPressed);
    EXPECT_TRUE(owner.commands.empty()) << "Space acts when it is let go";
    QTest::keyRelease(&push, Qt::Key_Space);
    QTest::keyClick(&push, Qt::Key_Return);
    QTest::keyClick(&push, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(owner.commands, (std::vector<int>{2253, 2253, 2253}));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(check.hasFocus());
    // Space and Return each flip the check button and report 2261. Space while read-only does
    // neither, so the check stays unchecked and only two 2261s are recorded.
    QTest::keyClick(&check, Qt::Key_Space);
    EXPECT_TRUE(check.Checked());
    QTest::keyClick(&check, Qt::Key_Return);
    EXPECT_FALSE(check.Checked());
    check.SetReadOnly(true);
    QTest::keyClick(&check, Qt::Key_Space);
    EXPECT_FALSE(check.Checked());
    EXPECT_EQ(owner.commands, (std::vector<int>{2253, 2253, 2253, 2261, 2261}));
}

// Escape is the window's: on a message box it answers as the cancel button does.
TEST_F(ButtonsTest, EscapeOnAButtonIsLeftToItsDialog) {
    QDialog dialog;
    // The button is a child of the dialog. Escape must pass through it to the dialog, which
    // rejects and hides.
    CMyBt button(&dialog, 1);
    button.setGeometry(10, 10, 80, 30);
    button.show();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(ButtonsTest, SizeButtonDrawsItsFillOnlyBeyondTheNormalState) {
    CMyDlgSizeBt close(&owner, 1, CMyDlgSizeBt::kClose);
    CBtLook look = close.Look();
    // fill[1] is the fill the button is expected to draw once hovered. The normal state draws
    // none, so the edge pixel equals the owner's background.
    look.fill[1] = 0xFFE81123;
    close.SetLook(look);
    Show(close, QRect(10, 10, 40, 30));
    // In the normal state the glyph lies straight on what is under the button.
    QImage image = owner.grab(close.geometry()).toImage();
    EXPECT_EQ(image.pixel(3, 15), owner.grab(QRect(5, 5, 1, 1)).toImage().pixel(0, 0));
    EXPECT_TRUE(Near(image.pixel(20, 15), qRgb(255, 255, 255), 60)) << "the cross";
    QTest::mouseMove(&close, QPoint(20, 15));
    image = Grab(close);
    // After hovering, the edge pixel at (3, 15) takes the fill[1] colour.
    EXPECT_TRUE(Near(image.pixel(3, 15), 0xFFE81123));
}

// Draws a caption button's face straight into an image of a given pixel ratio.
class CGlyphProbe : public CMyDlgSizeBt {
public:
    using CMyDlgSizeBt::CMyDlgSizeBt;

    QImage Face(qreal ratio) {
        // The image is sized in device pixels and given the ratio, so DrawFace paints in logical
        // coordinates. The kFill background makes any pixel that is neither exactly fill nor white
        // a blended edge.
        QImage image(size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(kFill);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        DrawFace(painter);
        return image;
    }

    static constexpr QRgb kFill = 0xFF244C84;
};

TEST(SizeButtonGlyph, LineAndFramesAreWhiteAndCrispAtRatioOneAndTwo) {
    for (const int kind : {CMyDlgSizeBt::kMinimize, CMyDlgSizeBt::kSizeToggle}) {
        for (const qreal ratio : {1.0, 2.0}) {
            // One even and one odd size, so a glyph centred on a half pixel would leave grey
            // edges.
            for (const QSize size : {QSize(46, 34), QSize(45, 33)}) {
                CGlyphProbe button(nullptr, 0, kind);
                button.resize(size);
                const QImage face = button.Face(ratio);
                // Only white glyph pixels on the fill, no grey edges of half-covered pixels:
                // a line of 12 x 2 pixels, or two nested frames around 12 x 12.
                const QRect all(QPoint(), face.size());
                const int white = CountNear(face, all, qRgb(255, 255, 255), 0);
                const int fill = CountNear(face, all, CGlyphProbe::kFill, 0);
                EXPECT_EQ(white + fill, all.width() * all.height())
                    << "kind " << kind << ", ratio " << ratio << ", " << size.width();
                // Minimize is 12 x 2 = 24 white pixels; the size toggle is 12*12 - 8*8 = 80.
                const int pixels = kind == CMyDlgSizeBt::kMinimize ? 12 * 2 : 12 * 12 - 8 * 8;
                // Scaled by the ratio squared: at ratio 2 that is 96 and 320 pixels.
                EXPECT_EQ(white, pixels * ratio * ratio) << "kind " << kind << ", ratio " << ratio;
            }
        }
    }
}

TEST(PictureFit, AFrameKeepsItsShapeCentredInItsPlace) {
    struct Case {
        QSizeF size;
        QRectF target, fitted;
    };
    // For example, a 10 x 10 frame in 80 x 40 becomes 40 x 40 at x 20. A 43 x 43 frame in 28 x 41
    // becomes 28 x 28 at y 31 + 13/2 = 37.5. An empty size returns the target unchanged.
    for (const Case& c : {Case{{10, 10}, {0, 0, 80, 40}, {20, 0, 40, 40}},
                          Case{{40, 10}, {10, 10, 40, 40}, {10, 25, 40, 10}},
                          Case{{43, 43}, {46, 31, 28, 41}, {46, 37.5, 28, 28}},
                          Case{{}, {1, 2, 3, 4}, {1, 2, 3, 4}}}) {
        EXPECT_EQ(FitCentred(c.size, c.target), c.fitted) << c.target.width();
    }
}

TEST_F(ButtonsTest, ALabelPictureKeepsItsShapeUnlessStretchingIsAsked) {
    CMySt label(&owner, 2247);
    // A square frame on an 80 x 40 label stays square, so red covers the middle but not x 5.
    // Turning keepAspect off stretches it across the full width.
    label.SetPicture(WriteStrip(dir, {kRed}), QRect(), 1);
    Show(label, QRect(10, 10, 80, 40));
    const QImage fitted = owner.grab(label.geometry()).toImage();
    EXPECT_TRUE(Near(fitted.pixel(40, 20), kRed));
    EXPECT_FALSE(Near(fitted.pixel(5, 20), kRed)) << "a square picture stays square";
    CStLook look = label.Look();
    look.keepAspect = false;
    label.SetLook(look);
    EXPECT_TRUE(Near(owner.grab(label.geometry()).toImage().pixel(5, 20), kRed));
}

TEST_F(ButtonsTest, CheckButtonFlipsOnClickUnlessReadOnlyOrToggleIsOff) {
    CMyCheckBt check(&owner, 2261);
    Show(check, QRect(10, 10, 100, 24));
    QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_TRUE(check.Checked());
    EXPECT_EQ(owner.commands, std::vector<int>{2261});

    check.SetReadOnly(true);
    // Read-only ignores both the single and the double click: the check stays checked and no
    // command is added.
    QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(10, 12));
    DoubleClick(&check, QPoint(10, 12));
    EXPECT_TRUE(check.Checked());
    EXPECT_EQ(owner.commands.size(), 1u);

    check.SetReadOnly(false);
    // With auto-toggle off, a click still reports its command but leaves the checked state as it
    // was.
    check.SetAutoToggle(false);
    QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_TRUE(check.Checked());
    EXPECT_EQ(owner.commands.size(), 2u);
}

TEST(CheckFrames, CheckedAndEnabledPickTheFrame) {
    struct Case {
        bool checked, enabled;
        int two, three, four;
    };
    // For example, three frames, unchecked and disabled, give frame 1. Four frames, checked and
    // disabled, give frame 3. Two frames depend only on checked.
    for (const Case c : {Case{false, true, 0, 0, 0}, Case{true, true, 1, 2, 1},
                         Case{false, false, 0, 1, 2}, Case{true, false, 1, 2, 3}}) {
        EXPECT_EQ(CMyCheckBt::FrameFor(c.checked, c.enabled, 2, 2), c.two);
        EXPECT_EQ(CMyCheckBt::FrameFor(c.checked, c.enabled, 3, 2), c.three);
        EXPECT_EQ(CMyCheckBt::FrameFor(c.checked, c.enabled, 4, 2), c.four);
    }
}

TEST_F(ButtonsTest, CheckButtonDrawsItsPictureFrameOrIndicatorColours) {
    CMyCheckBt picture(&owner, 1), round(&owner, 2);
    CCheckLook look;
    look.pictureMode = true;
    look.pictureBoxWidth = 10;
    picture.SetLook(look);
    // Four frames in picture mode: unchecked red, checked green, and checked-disabled frame 3,
    // grey, as in the table above.
    picture.SetPicture(WriteStrip(dir, {kRed, kGreen, kBlue, kGrey}), 4);
    CCheckLook roundLook;
    roundLook.roundIndicator = true;
    round.SetLook(roundLook);
    Show(picture, QRect(10, 10, 10, 10));
    Show(round, QRect(10, 40, 30, 30));
    EXPECT_TRUE(Near(Grab(picture).pixel(5, 5), kRed, 16));
    picture.SetChecked(true);
    EXPECT_TRUE(Near(Grab(picture).pixel(5, 5), kGreen, 16));
    picture.setEnabled(false);
    EXPECT_TRUE(Near(Grab(picture).pixel(5, 5), kGrey, 16));

    round.clearFocus();  // the focus moved here from the disabled one, and would show
    // Unchecked and checked show two different indicator fills at the centre of the round
    // indicator.
    EXPECT_TRUE(Near(Grab(round).pixel(15, 15), qRgb(176, 196, 222)));
    EXPECT_TRUE(Near(Grab(round).pixel(1, 1), qRgb(255, 255, 255))) << "white around the ellipse";
    round.SetChecked(true);
    EXPECT_TRUE(Near(Grab(round).pixel(15, 15), qRgb(95, 158, 160)));
}

TEST_F(ButtonsTest, LabelShowsTheFrameOfItsStateOrAFillForAStateWithoutOne) {
    CMySt label(&owner, 2247);
    label.SetPicture(WriteStrip(dir, {kRed, kGreen}), QRect(), 2);
    Show(label, QRect(10, 10, 40, 40));
    EXPECT_TRUE(Near(Grab(label).pixel(20, 20), kRed));
    label.SetState(1);
    EXPECT_TRUE(Near(Grab(label).pixel(20, 20), kGreen));
    // With two frames, states -1 and 2 have no frame, so the label draws a solid dark fill
    // instead.
    for (const int missing : {-1, 2}) {
        label.SetState(missing);
        EXPECT_TRUE(Near(Grab(label).pixel(20, 20), qRgb(38, 38, 38)));
    }
}

TEST_F(ButtonsTest, LabelBackgroundsAndVerticallyCentredLines) {
    CMySt rounded(&owner, 1), text(&owner, 2);
    CStLook look;
    look.roundedBackground = true;
    rounded.SetLook(look);
    CStLook lines;
    lines.singleLine = false;
    lines.solidBackground = true;
    text.SetLook(lines);
    text.SetFont(QStringLiteral("Arial"), 14, 400);
    text.SetText(QStringLiteral("first line\nsecond line"));
    Show(rounded, QRect(10, 10, 60, 30));
    Show(text, QRect(100, 10, 200, 200));
    const QImage corners = Grab(rounded);
    // The corner pixel must differ from the centre's fill, which shows that the background is
    // rounded.
    EXPECT_TRUE(Near(corners.pixel(0, 0), qRgb(9, 128, 162)));
    EXPECT_TRUE(Near(corners.pixel(30, 15), 0xFF00255E));

    const QImage image = Grab(text);
    EXPECT_TRUE(Near(image.pixel(199, 0), qRgb(255, 250, 240)));
    int top = -1, bottom = -1;
    // Rows with any dark pixel (tolerance 100) mark the text. Their first and last rows bound the
    // two lines.
    for (int y = 0; y < image.height(); ++y) {
        if (CountNear(image, QRect(0, y, 200, 1), qRgb(0, 0, 0), 100) > 0) {
            if (top < 0) top = y;
            bottom = y;
        }
    }
    ASSERT_GE(top, 0);
    // The text block's midpoint must lie within 6 pixels of 100, the middle of the 200-high label.
    EXPECT_NEAR((top + bottom) / 2.0, 100, 6) << top << ".." << bottom;
    EXPECT_GT(bottom - top, 20) << "two lines";
}

}  // namespace
}  // namespace quorvel
