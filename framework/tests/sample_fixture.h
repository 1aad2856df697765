// A fresh platform with the sample program started, and helpers that run its message
// loop through a script of steps.
#pragma once

#include "sample_frame.h"

#include <gtest/gtest.h>
#include <w16testing/harness.h>

#include <initializer_list>
#include <ostream>

inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

class SampleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance());
        frame = app.Frame();
        ASSERT_NE(frame, nullptr);
        h.runUntilIdle();
    }
    void TearDown() override {
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
    }
    // Runs the program's own loop; each step runs once the program is idle, and the loop
    // ends when the steps are used up and nothing is left to do.
    int Run(std::initializer_list<std::function<void()>> steps = {}) {
        for (auto& s : steps)
            app.m_afterIdle.push_back(s);
        return app.Run();
    }
    // The screen point at the middle of a bar's item.
    POINT ItemCenter(CToolBar& bar, int index) {
        CRect r;
        bar.GetItemRect(index, &r);
        return h.toScreen(bar.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
    }
    void QueueClick(POINT p) {
        h.queueMove(p.x, p.y);
        h.queuePress(p.x, p.y);
        h.queueRelease(p.x, p.y);
    }
    // A window's rectangle in the frame's client coordinates.
    CRect InFrame(const CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        frame->ScreenToClient(&r);
        return r;
    }
    CString StatusText() {
        CString s;
        frame->m_wndStatusBar.GetPaneText(0, s);
        return s;
    }

    w16testing::Harness h;
    CSampleApp app;
    CSampleFrame* frame = nullptr;
};
