// ExtractIcon: icons read from program files (their icon section) and .ICO files, and the
// results for files that hold none.
#include "kernel/dos_paths.h"
#include "kernel/instance.h"
#include "pixmap.h"

#include <w16/gdi.h>
#include <w16/shellapi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Painted under an icon before it is drawn, so that transparent pixels can be told by the colour
// showing through.
constexpr COLORREF kBackdrop = RGB(0, 128, 128);

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The colours of the 16-colour palette in palette order.
COLORREF paletteColour(int index) {
    static constexpr COLORREF kPalette[16] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    // The index must be 0 to 15; callers handle the negative value of a transparent pixel first.
    return kPalette[index];
}

// A parse error fails the test but does not stop it, and the map is returned all the same.
w16::rc::PixelMap pixelMap(const std::string& path) {
    w16::rc::PixmapResult r = w16::rc::parsePixelMap(readFile(path), w16::rc::PixmapKind::Icon);
    EXPECT_TRUE(r.error.empty()) << path << ": " << r.error;
    return r.map;
}

// A drive C of its own with the files the cases read, and an instance on it.
class ExtractIconTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/w16-shell-XXXXXX";
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        ::setenv("W16_DRIVE_C", m_root.c_str(), 1);
        // Created after W16_DRIVE_C names the scratch directory, so that the variable is there for
        // the instance to read.
        m_instance = std::make_unique<w16::Instance>();
        fs::create_directories(m_root / "QVN");
        fs::copy_file(W16_VANT_EXE, m_root / "QVN" / "VANT.EXE");
        fs::copy_file(W16_SHELL_TEST_ICONS, m_root / "ICONS.DLL");
        fs::copy_file("/bin/true", m_root / "PLAIN.EXE");
        // The first 4096 bytes of a real program keep its ELF header but not the section table
        // that the header points to.
        std::string head(4096, '\0');
        std::ifstream(W16_VANT_EXE, std::ios::binary).read(head.data(), 4096);
        writeFile(m_root / "CUT.EXE", head);
        writeFile(m_root / "README.TXT", "Not a program.\r\n");
        // The .ICO file is built from the same pixel map that its test later compares against, so
        // no binary file has to be kept.
        auto ico = w16::rc::IcoFile(pixelMap(W16_SHELL_TEST_RES "/second.icon.txt"));
        writeFile(m_root / "CHECKER.ICO", std::string(ico.begin(), ico.end()));
        fs::create_directories(m_root / "SUBDIR");
    }
    void TearDown() override {
        // The instance ends before its drive disappears.
        m_instance.reset();
        // With an error code, a failed removal does not throw out of the cleanup.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // Draws the icon over the backdrop and compares each pixel with the map's.
    static void expectPixels(HICON icon, const w16::rc::PixelMap& map) {
        // 0 means no icon and 1 means the file is not a program, so a real handle is above 1. The
        // assertion leaves only this helper; the calling test goes on.
        ASSERT_GT(icon, 1);
        HDC dc = CreateCompatibleDC(0);
        HBITMAP bitmap = CreateCompatibleBitmap(0, map.width, map.height);
        // The previous bitmap is kept because ours must be deselected before it can be deleted.
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, map.width, map.height};
        HBRUSH fill = CreateSolidBrush(kBackdrop);
        FillRect(dc, &all, fill);
        DeleteObject(fill);
        EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
        int wrong = 0;
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x) {
                // A negative map value marks a transparent pixel, where the backdrop must have
                // survived.
                COLORREF want = map.at(x, y) < 0 ? kBackdrop : paletteColour(map.at(x, y));
                // All differences are counted but only the first five are reported: seven wrong
                // pixels give five messages and a final count of 7.
                if (GetPixel(dc, x, y) != want && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }

    fs::path m_root;
    std::unique_ptr<w16::Instance> m_instance;
};

TEST_F(ExtractIconTest, AProgramsFirstIconIsItsOwnPicture) {
    // With kExtractIconCount as the index the result is a number of icons, not a handle, so there
    // is nothing to destroy.
    EXPECT_EQ(ExtractIcon(0, "C:\\QVN\\VANT.EXE", kExtractIconCount), 1);
    HICON icon = ExtractIcon(0, "C:\\QVN\\VANT.EXE", 0);
    expectPixels(icon, pixelMap(W16_VANT_ICON_MAP));
    EXPECT_TRUE(DestroyIcon(icon));
    // DOS paths match without regard to case.
    HICON again = ExtractIcon(0, "c:\\qvn\\vant.exe", 0);
    EXPECT_GT(again, 1);
    DestroyIcon(again);
}

TEST_F(ExtractIconTest, IconGroupsAreCountedAndIndexedInScriptOrder) {
    EXPECT_EQ(ExtractIcon(0, "C:\\ICONS.DLL", kExtractIconCount), 2) << "the cursor is no icon";
    HICON first = ExtractIcon(0, "C:\\ICONS.DLL", 0);
    expectPixels(first, pixelMap(W16_SHELL_TEST_RES "/first.icon.txt"));
    // Two groups with different pictures show that the index picks the group and that their order
    // is kept.
    HICON second = ExtractIcon(0, "C:\\ICONS.DLL", 1);
    expectPixels(second, pixelMap(W16_SHELL_TEST_RES "/second.icon.txt"));
    DestroyIcon(first);
    DestroyIcon(second);
}

TEST_F(ExtractIconTest, AnIcoFileIsItsOwnIcon) {
    EXPECT_EQ(ExtractIcon(0, "C:\\CHECKER.ICO", kExtractIconCount), 1);
    HICON icon = ExtractIcon(0, "C:\\CHECKER.ICO", 0);
    expectPixels(icon, pixelMap(W16_SHELL_TEST_RES "/second.icon.txt"));
    DestroyIcon(icon);
}

// A call that must yield no handle: result 1 is for a file that exists but is no readable program,
// 0 for a missing file, a directory, an index past the icons or a count of none.
struct NoIconCase {
    const char* path;
    UINT index;
    HICON result;
};

TEST_F(ExtractIconTest, FilesWithoutSuchAnIconGiveNullOrOne) {
    const NoIconCase cases[] = {
        {"C:\\README.TXT", 0, 1},  // not a program
        {"C:\\CUT.EXE", 0, 1},     // ELF header, section table past the end
        {"C:\\MISSING.EXE", 0, 0}, // no such file
        {"C:\\SUBDIR", 0, 0},      // a directory
        {"Q:\\NODRIVE.EXE", 0, 0}, // no such drive
        {"C:\\PLAIN.EXE", 0, 0},   // a program without icons
        {"C:\\PLAIN.EXE", kExtractIconCount, 0},
        {"C:\\README.TXT", kExtractIconCount, 0},
        {"C:\\QVN\\VANT.EXE", 1, 0}, // past its icons
        {"C:\\ICONS.DLL", 2, 0},
        {"C:\\CHECKER.ICO", 1, 0},
    };
    for (const NoIconCase& c : cases)
        EXPECT_EQ(ExtractIcon(0, c.path, c.index), c.result) << c.path << " #" << c.index;
    // A null path is answered like a missing file.
    EXPECT_EQ(ExtractIcon(0, nullptr, 0), 0);
}

TEST_F(ExtractIconTest, EachCallGivesANewIconOfItsOwn) {
    HICON a = ExtractIcon(0, "C:\\QVN\\VANT.EXE", 0);
    HICON b = ExtractIcon(0, "C:\\QVN\\VANT.EXE", 0);
    ASSERT_GT(a, 1);
    ASSERT_GT(b, 1);
    // Both handles are alive here, so equal values would mean a shared icon.
    EXPECT_NE(a, b);
    EXPECT_TRUE(DestroyIcon(a));
    // The second destroy must fail, as the handle is already gone.
    EXPECT_FALSE(DestroyIcon(a));
    // Destroying the first icon must leave the second one's pixels whole.
    expectPixels(b, pixelMap(W16_VANT_ICON_MAP));
    EXPECT_TRUE(DestroyIcon(b));
}

} // namespace
