// Notices: three seconds, the last half fading, the newest replacing the one showing, and
// texts that cannot spill out of their panel.
#include "ui/notice_board.h"

#include <gtest/gtest.h>

#include <string>

TEST(NoticeBoard, ANoticeShowsThreeSecondsAndFadesOverTheLastHalf) {
    NoticeBoard board;
    EXPECT_EQ(board.Text(), nullptr);
    board.Show("Saved 12 bugs");
    const struct {
        int ticks;
        bool shown;
        float fade;
    } moments[] = {
        // 150 frames in all; the last 25 fade.
        {0, true, 1.0f},           {125, true, 1.0f},        {1, true, 24.0f / 25.0f},
        {11, true, 13.0f / 25.0f}, {12, true, 1.0f / 25.0f}, {1, false, 0.0f},
        {10, false, 0.0f},
    };
    for (const auto& m : moments) {
        for (int i = 0; i < m.ticks; ++i) {
            board.Tick();
        }
        EXPECT_EQ(board.Text() != nullptr, m.shown) << m.ticks;
        EXPECT_FLOAT_EQ(board.Fade(), m.fade) << m.ticks;
    }
}

TEST(NoticeBoard, TheNewestNoticeWinsAndStartsItsOwnThreeSeconds) {
    NoticeBoard board;
    board.Show("first");
    for (int i = 0; i < 140; ++i) {
        board.Tick();
    }
    board.Show("second");
    EXPECT_STREQ(board.Text(), "second");
    EXPECT_FLOAT_EQ(board.Fade(), 1.0f);
    board.Show("");
    EXPECT_EQ(board.Text(), nullptr);
    board.Show(nullptr);
    EXPECT_EQ(board.Text(), nullptr);
}

TEST(NoticeBoard, LongTextsAreCutAndLineBreaksFlattened) {
    NoticeBoard board;
    const std::string path = "Screenshot saved to /home/" + std::string(400, 'x') + ".png";
    board.Show(path.c_str());
    EXPECT_EQ(std::string(board.Text()), path.substr(0, NoticeBoard::kMaxLength));
    board.Show("two\nlines\r");
    EXPECT_STREQ(board.Text(), "two lines ");
}

// A standing notice (the continue hint) shows whenever no short one does, never fades, yields to
// a short notice and comes back after it, and goes only when it is taken away.
TEST(NoticeBoard, AStandingNoticeWaitsBehindShortOnesUntilTakenAway) {
    NoticeBoard board;
    board.SetStanding("F9 continues with your 53 bugs");
    for (int i = 0; i < 1000; ++i) {
        board.Tick();
    }
    EXPECT_STREQ(board.Text(), "F9 continues with your 53 bugs");
    EXPECT_FLOAT_EQ(board.Fade(), 1.0f);
    board.Show("Saved 12 bugs");
    EXPECT_STREQ(board.Text(), "Saved 12 bugs");
    for (int i = 0; i < NoticeBoard::kLifeFrames; ++i) {
        board.Tick();
    }
    EXPECT_STREQ(board.Text(), "F9 continues with your 53 bugs");
    // An empty short notice leaves the standing one; taking it away leaves nothing.
    board.Show("");
    EXPECT_STREQ(board.Text(), "F9 continues with your 53 bugs");
    board.SetStanding("");
    EXPECT_EQ(board.Text(), nullptr);
    board.SetStanding("a\nb");
    EXPECT_STREQ(board.Text(), "a b");
    board.Clear();
    EXPECT_EQ(board.Text(), nullptr);
}
