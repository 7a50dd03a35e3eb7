/*
 * Posting through CMessageTarget only queues a message, and Deliver then hands the messages over
 * in the order they were posted, even when another thread posted them. Messages queued for a
 * window that is destroyed before delivery are dropped. Controls are found by id and report clicks
 * to their owner with it. Font heights given in points are turned into pixels. The faces the
 * program asks for must draw every kind of character its texts use.
 */
#include "widgets/window_message.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <memory>
#include <thread>

#include "widget_test_support.h"
#include "widgets/font_set.h"
#include "widgets/my_bt.h"

namespace quorvel {
namespace {

using test::CMessage;
using test::COwnerWindow;

TEST(WindowMessages, ArriveInOrderWithTheirNumbersFromAnyThread) {
    COwnerWindow owner;
    CMessageTarget& target = owner;
    target.Post(7036, 1, 2);
    // The worker posts 50 messages whose wParam counts up and lParam counts down, so order and
    // values can both be checked.
    std::thread worker([&target] {
        for (uintptr_t i = 0; i < 50; ++i)
            target.Post(3031, i, -static_cast<intptr_t>(i));
    });
    // Joining before the last post fixes its place at the end of the queue.
    worker.join();
    target.Post(7054, 3, 0);
    EXPECT_TRUE(owner.messages.empty()) << "posting never delivers at once";
    owner.Deliver();
    // 52 = the first message, the worker's 50 and the last one.
    ASSERT_EQ(owner.messages.size(), 52u);
    EXPECT_EQ(owner.messages.front(), (CMessage{7036, 1, 2}));
    for (uintptr_t i = 0; i < 50; ++i) {
        EXPECT_EQ(owner.messages[i + 1], (CMessage{3031, i, -static_cast<intptr_t>(i)}));
    }
    EXPECT_EQ(owner.messages.back(), (CMessage{7054, 3, 0}));
}

TEST(WindowMessages, MessagesToADestroyedWindowAreDropped) {
    auto owner = std::make_unique<COwnerWindow>();
    owner->Post(3037, 1, 1);
    owner.reset();
    QCoreApplication::sendPostedEvents();  // must not reach the freed window
    SUCCEED();
}

TEST(WindowIds, ControlsAreFoundByIdAndReportClicksWithIt) {
    COwnerWindow owner;
    CMyBt first(&owner, 2240);
    CMyBt second(&owner, 2253);
    EXPECT_EQ(FindById<CMyBt>(&owner, 2253), &second);
    EXPECT_EQ(FindById<CMyBt>(&owner, 9999), nullptr);
    // CMyBt starts hidden until the owner is shown.
    EXPECT_FALSE(first.isVisibleTo(&owner)) << "controls start hidden until the owner shows them";
    // The owner records id 2253 through OnCommand.
    NotifyCommand(&second);
    EXPECT_EQ(owner.commands, std::vector<int>{2253});
}

TEST(FontSet, HeightsInPointsBecomePixelsAndTheDescriptionFollows) {
    CMyBt holder;
    // The default font is 16 pixels high with weight 400.
    EXPECT_EQ(holder.FontHeight(), 16);
    EXPECT_EQ(holder.LogFont().face, QStringLiteral("微软雅黑"));
    EXPECT_EQ(holder.LogFont().weight, 400);
    holder.SetFont(QStringLiteral("Arial"), 12, 700, CFontSet::kUnitPoints);
    // 12 points at 4/3 pixels per point gives 16 pixels; weight 700 becomes QFont::Bold.
    EXPECT_EQ(holder.FontHeight(), 16);
    EXPECT_EQ(holder.Font().pixelSize(), 16);
    EXPECT_EQ(holder.Font().weight(), QFont::Bold);
    // Without a unit the height is taken as pixels, so 12 stays 12.
    holder.SetFont(QStringLiteral("Arial"), 12, 400);
    EXPECT_EQ(holder.Font().pixelSize(), 12);
}

// Dark pixels of one character drawn in a face.
int Ink(const QString& face, const QString& character) {
    QFont font(face);
    font.setPixelSize(24);
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, character);
    painter.end();
    return test::CountNear(image, image.rect(), qRgb(0, 0, 0), 120);
}

TEST(FontFaces, TheFacesTheProgramAsksForDrawEveryCharacterOfItsTexts) {
    for (const QString& face :
         {QStringLiteral("黑体"), QStringLiteral("微软雅黑"), QStringLiteral("Arial")}) {
        for (const QString& character :
             {QStringLiteral("温"), QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("℃"),
              QStringLiteral("°")}) {
            EXPECT_GT(Ink(face, character), 0)
                << face.toStdString() << " " << character.toStdString();
        }
    }
    // Asks which installed family the font system uses for the Latin face; only two families are
    // accepted.
    const QString latin = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    EXPECT_TRUE(latin == QStringLiteral("Liberation Sans") ||
                latin == QStringLiteral("DejaVu Sans"))
        << latin.toStdString();
}

}  // namespace
}  // namespace quorvel
