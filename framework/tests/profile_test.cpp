// The application's profile file and the paths it derives from the program's name.
#include "sample_fixture.h"

#include <w16/modules.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

class ProfileTest : public SampleTest {
  protected:
    // The drive is redirected before the base SetUp runs InitInstance, so what the start-up does
    // on drive C already happens in the scratch directory.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "w16-fw-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so root can take the name only
        // after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        h.useDriveC((root / "drive_c").string());
        SampleTest::SetUp();
        app.SetProfileName("SAMPLE.INI");
    }
    // The window is destroyed while its drive still exists; the error code overload keeps a failed
    // removal from throwing.
    void TearDown() override {
        SampleTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
};

TEST_F(ProfileTest, ValuesGoToTheProgramsFileInTheWindowsDirectory) {
    EXPECT_EQ(app.GetProfileInt("VANT", "m_pkgTyp", 1), 1u);
    EXPECT_EQ(app.GetProfileString("ToolTips", "Wait", "500"), "500");
    EXPECT_TRUE(app.WriteProfileInt("VANT", "m_pkgTyp", 2));
    EXPECT_TRUE(app.WriteProfileString("VANT", "initoz", "abc"));
    // Section and key match without regard to case: the 2 written under VANT comes back, not the
    // default 1.
    EXPECT_EQ(app.GetProfileInt("vant", "M_PKGTYP", 1), 2u);
    EXPECT_EQ(app.GetProfileString("VANT", "initoz"), "abc");
    std::ifstream in(root / "drive_c" / "WINDOWS" / "SAMPLE.INI");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("m_pkgTyp=2"), std::string::npos) << text.str();
}

TEST_F(SampleTest, TheHelpFileIsTheProgramsPathWithHLPAndTheProfileItsNameWithINI) {
    char path[260];
    int n = GetModuleFileName(0, path, sizeof path);
    CString exe(path, n);
    int dot = exe.ReverseFind('.');
    // A dot counts only after the last backslash: in C:\A.B\PROG the dot at 4 lies before the
    // backslash at 6, so the whole path is the stem.
    CString stem = dot > exe.ReverseFind('\\') ? exe.Left(dot) : exe;
    EXPECT_EQ(CString(app.m_pszHelpFilePath), stem + ".HLP");
    EXPECT_EQ(CString(app.m_pszProfileName), CString(app.m_pszExeName) + ".INI");
    EXPECT_EQ(CString(app.m_pszAppName), "Sample");
}
