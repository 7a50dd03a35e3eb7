/*
 * Tests the field's text model, the input cleaner and the time mask. The text model edits at a
 * caret or replaces a selection and keeps at most a set number of characters. It counts a
 * combining or surrogate sequence as one character. It maps characters to x positions through a
 * measure function that tests replace. The cleaner keeps the first line of pasted text and drops
 * control characters and broken surrogate pairs. The time mask places typed digits into a fixed
 * layout from the left.
 */
#include "widgets/field_text.h"

#include <gtest/gtest.h>

#include "widgets/my_time_ed.h"

namespace quorvel {
namespace {

// The measure gives 10 px for any string, so the tests can predict each character boundary as a
// multiple of 10 px.
CFieldText TenPixelText(int maxChars = CFieldText::kDefaultMaxChars) {
    CFieldText text(maxChars);
    text.SetMeasure([](const QString&) { return 10; });
    return text;
}

TEST(FieldText, EditsAtTheCaretAndReplacesTheSelection) {
    CFieldText text = TenPixelText();
    EXPECT_TRUE(text.Insert(QStringLiteral("abc")));
    EXPECT_EQ(text.Caret(), 3);
    text.MoveLeft();
    EXPECT_TRUE(text.Insert(QStringLiteral("X")));
    EXPECT_EQ(text.Text(), QStringLiteral("abXc"));
    // The caret stays after "X", so backward removes "X" and forward removes "c", leaving "ab".
    EXPECT_TRUE(text.DeleteBackward());
    EXPECT_TRUE(text.DeleteForward());
    EXPECT_EQ(text.Text(), QStringLiteral("ab"));
    EXPECT_FALSE(text.DeleteForward()) << "nothing after the caret";
    text.SetCaret(0);
    EXPECT_FALSE(text.DeleteBackward()) << "nothing before the caret";
    text.Select(0, 1);
    EXPECT_EQ(text.SelectedText(), QStringLiteral("a"));
    EXPECT_TRUE(text.Insert(QStringLiteral("ZZ")));
    EXPECT_EQ(text.Text(), QStringLiteral("ZZb"));
    EXPECT_FALSE(text.HasSelection());
    EXPECT_EQ(text.XOf(2), 20);
    // x = 14 is nearer boundary 1 (10 px) and x = 16 is nearer boundary 2 (20 px), so a click goes
    // to the closest boundary. Any x past the end gives the last boundary, 3.
    EXPECT_EQ(text.BoundaryAt(14), 1);
    EXPECT_EQ(text.BoundaryAt(16), 2);
    EXPECT_EQ(text.BoundaryAt(500), 3);
}

TEST(FieldText, KeepsNoMoreThanItsMaximum) {
    CFieldText text = TenPixelText(5);
    text.Insert(QStringLiteral("123456"));
    EXPECT_EQ(text.Text(), QStringLiteral("12345"));
    // Insert returns false when the limit leaves no room, even though it was given text.
    EXPECT_FALSE(text.Insert(QStringLiteral("7")));
    text.SetText(QStringLiteral("abcdefgh"));
    EXPECT_EQ(text.Text(), QStringLiteral("abcde"));
    // Twenty million characters are still cut to the limit of five.
    text.SetText(QString(20'000'000, QLatin1Char('x')));
    EXPECT_EQ(text.Count(), 5);
}

TEST(FieldText, ACharacterIsWhatTheOperatorSeesAsOne) {
    const QString accented = QStringLiteral("e\u0301");
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // one surrogate pair
    const QString arabic = QStringLiteral("مرحبا");
    CFieldText text = TenPixelText();
    text.Insert(accented + face + QStringLiteral("中文") + arabic);
    // e plus its combining accent counts as 1, the surrogate pair as 1, the two CJK characters as
    // 2, and the Arabic word's five letters as 5, giving 9.
    EXPECT_EQ(text.Count(), 4 + 5);
    EXPECT_EQ(text.Text(), accented + face + QStringLiteral("中文") + arabic);
    text.SetCaret(2);
    // Caret 2 is just after the surrogate pair, so one backward delete removes both of its code
    // units together.
    text.DeleteBackward();
    EXPECT_EQ(text.Text(), accented + QStringLiteral("中文") + arabic);
}

TEST(CleanInputText, KeepsTheFirstLineWithoutControlsOrBrokenPairs) {
    struct Case {
        QString in, out;
    };
    // Input stops at the first CR or LF, so text that starts with a newline becomes empty. Tab,
    // U+0001, DEL and U+0085 are dropped. Lone high and low surrogates are dropped, while a valid
    // pair is kept.
    const Case cases[] = {
        {QStringLiteral("12.5"), QStringLiteral("12.5")},
        {QStringLiteral("12\r\n34"), QStringLiteral("12")},
        {QStringLiteral("\n34"), QString()},
        {QStringLiteral("a\tb") + QChar(1) + QStringLiteral("c") + QChar(0x7F) + QChar(0x85),
         QStringLiteral("abc")},
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00),
         QStringLiteral("ab")},
        {QStringLiteral("温度") + QString::fromUtf8("\xF0\x9F\x98\x80"),
         QStringLiteral("温度") + QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanInputText(c.in, 100), c.out) << c.in.toStdString();
}

TEST(CleanInputText, AHugeTextIsNotScannedWhole) {
    const QString huge(20'000'000, QLatin1Char('7'));
    const QString clean = CleanInputText(huge, 1024);
    // The cleaner stops early: with a limit of 1024 it returns at most 16 code units per allowed
    // character, not twenty million.
    EXPECT_LE(clean.size(), 1024 * 16);
    CFieldText text = TenPixelText();
    text.Insert(clean);
    // After cleaning, exactly the 1024 allowed characters reach the field.
    EXPECT_EQ(text.Count(), 1024);
}

TEST(TimeText, TypedCharactersFillTheMaskFromTheLeft) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const Case c :
         {Case{"", "00:00:00"}, Case{"1", "10:00:00"}, Case{"12", "12:00:00"},
          Case{"123", "12:30:00"}, Case{"1234", "12:34:00"}, Case{"12345", "12:34:50"},
          Case{"123456", "12:34:56"}, Case{"1234567", "00:00:00"}}) {
        // Digits fill HH:MM:SS from the left and the rest stays zero; "123" gives 12:30:00. Seven
        // digits do not fit, and the result is all zeros.
        EXPECT_EQ(CMyTimeEd::FormatTimeText(QString::fromLatin1(c.typed)),
                  QString::fromLatin1(c.shown))
            << c.typed;
    }
}

}  // namespace
}  // namespace quorvel
