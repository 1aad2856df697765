// What the bars tell the automation interface's dump about themselves.
#include "sample_fixture.h"
#include <w16testing/harness.h>

#include <string>

TEST_F(SampleTest, TheStatusBarDescribesItsPanes) {
    Run();
    std::string line = w16testing::dumpWindow(frame->m_wndStatusBar.m_hWnd);
    EXPECT_NE(line.find("\"panes\":[\"Ready\",\"7\"]"), std::string::npos) << line;
}

TEST_F(SampleTest, TheToolBarDescribesItsButtonsWithStatesAndScreenRectangles) {
    Run();
    CToolBar& bar = frame->m_wndToolBar;
    CRect r;
    bar.GetItemRect(5, &r);
    // GetItemRect answers in client coordinates, while the dump reports screen ones.
    bar.ClientToScreen(&r);
    std::string line = w16testing::dumpWindow(bar.m_hWnd);
    // The entry is matched as one string, so the id, state, style and rectangle must all belong to
    // the same button.
    std::string other = "{\"id\":608,\"state\":" + std::to_string(TBBS_DISABLED) +
                        ",\"style\":0,\"rect\":[" + std::to_string(r.left) + "," +
                        std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                        std::to_string(r.bottom) + "]}";
    EXPECT_NE(line.find(other), std::string::npos) << line;
    // The pattern stops before the rectangle, so any separator in the bar satisfies it wherever it
    // lies.
    EXPECT_NE(line.find("{\"id\":0,\"state\":0,\"style\":1,"), std::string::npos)
        << "separators are listed too";
}
