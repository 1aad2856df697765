// The message loop's idle processing: OnIdle counts, what resets them, and the idle
// update message reaching the frame's bars.
#include "sample_fixture.h"

TEST_F(SampleTest, IdleCountsRunUpUntilOnIdleSaysEnough) {
    Run();
    // No call with 2 follows, because OnIdle has asked for no more by then.
    EXPECT_EQ(app.m_idleCounts, (std::vector<LONG>{0, 1}));
}

TEST_F(SampleTest, AnyMessageStartsTheCountAgain) {
    app.m_bPostAfterStep = FALSE;
    Run({[&] { frame->PostMessage(WM_NULL); }});
    // The first 0, 1 runs before the step; the posted WM_NULL then starts a second 0, 1.
    EXPECT_EQ(app.m_idleCounts, (std::vector<LONG>{0, 1, 0, 1}));
}

TEST_F(SampleTest, PaintingDoesNotStartTheCountAgain) {
    app.m_bPostAfterStep = FALSE;
    Run({[&] { frame->m_wndToolBar.Invalidate(); }});
    // The paint message leaves the count alone, so the next idle call goes on from 1 to 2 instead
    // of starting at 0.
    EXPECT_EQ(app.m_idleCounts, (std::vector<LONG>{0, 1, 2}));
}

struct IdleCase {
    UINT message;
    bool sameSpot; // a mouse move to the point of the last one
    BOOL idle;
};

class IdleMessages : public SampleTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleMessages, OnlySomeMessagesCallForIdleWork) {
    MSG first{frame->m_hWnd, WM_MOUSEMOVE, 0, 0, 0, {10, 10}};
    // The result is ignored; the call is made so that the application remembers the point (10,
    // 10). The next mouse move is judged against it and calls for idle work only if the point
    // differs.
    app.IsIdleMessage(&first);
    MSG m{frame->m_hWnd,
          GetParam().message,
          0,
          0,
          0,
          GetParam().sameSpot ? POINT{10, 10} : POINT{11, 10}};
    EXPECT_EQ(app.IsIdleMessage(&m), GetParam().idle);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IdleMessages,
    ::testing::Values(IdleCase{WM_NULL, false, TRUE}, IdleCase{WM_KEYDOWN, false, TRUE},
                      IdleCase{WM_PAINT, false, FALSE}, IdleCase{WM_SYSTIMER, false, FALSE},
                      IdleCase{WM_MOUSEMOVE, true, FALSE}, IdleCase{WM_MOUSEMOVE, false, TRUE}));

TEST_F(SampleTest, EachIdlePassSendsTheUpdateMessageToEveryBarOnce) {
    app.m_bPostAfterStep = FALSE;
    Run({[&] { frame->PostMessage(WM_NULL); }});
    // The same step gives the counts 0, 1, 0, 1 above, which is two passes. Two updates, not four,
    // show that a bar gets one per pass rather than one per OnIdle call.
    EXPECT_EQ(frame->m_wndToolBar.m_nIdleUpdates, 2);
    EXPECT_EQ(frame->m_wndSecondBar.m_nIdleUpdates, 2);
    EXPECT_EQ(frame->m_wndToolBar.m_lastIdleFlag, TRUE) << "disable commands without handlers";
}

TEST_F(SampleTest, TheStatusLineSaysReadyAtTheFirstIdle) {
    // The text set here must be replaced during idle time, without any command or menu being used.
    frame->SetMessageText("starting");
    Run();
    EXPECT_EQ(StatusText(), "Ready");
}
