// The library as a client meets it: linked at load time, started before WinMain, and its
// exports reached by ordinal.
#include "zephtb.h"

#include <gtest/gtest.h>
#include <w16/user.h>
#include <w16testing/harness.h>

namespace {
int ProbeWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    WNDCLASS wc;
    return GetClassInfo(hInstance, "ZEPHTB", &wc) ? 7 : 3;
}
} // namespace

TEST(ZephtbLoading, LinkedAtLoadTimeItsClassExistsBeforeWinMain) {
    w16testing::Harness harness;
    EXPECT_EQ(w16testing::runProgram(&ProbeWinMain, w16testing::ProgramStart{}), 7);
    HINSTANCE library = GetModuleHandle("ZEPHTB");
    ASSERT_NE(library, 0);
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(7)),
              reinterpret_cast<FARPROC>(&CREATETOOLBAR));
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(8)), reinterpret_cast<FARPROC>(&GETTBRIGHT));
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(9)), reinterpret_cast<FARPROC>(&TBMAKESTAT));
    EXPECT_EQ(GetProcAddress(library, "toolbarwndproc"),
              reinterpret_cast<FARPROC>(&TOOLBARWNDPROC));
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(4)), nullptr);
}
