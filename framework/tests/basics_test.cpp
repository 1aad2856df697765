// Strings, rectangles, run-time class information, message maps and the dialog
// initialisation reader.
#include "sample_fixture.h"

#include <cstring>

// ---------------------------------------------------------------------------- CString
struct MidCase {
    const char* text;
    // These reach Mid unchanged, so a row may hold a start below zero or past the end, or a
    // negative count.
    int first, count;
    const char* expect;
};
class StringMid : public ::testing::TestWithParam<MidCase> {};
// Mid(4, 99) on the eight letters of Quorvane gives the four from index 4 on. A start of -3 counts
// as 0 without shortening the count, so two letters still come back.
TEST_P(StringMid, ClampsToTheText) {
    EXPECT_EQ(CString(GetParam().text).Mid(GetParam().first, GetParam().count), GetParam().expect);
}
INSTANTIATE_TEST_SUITE_P(Table, StringMid,
                         ::testing::Values(MidCase{"Quorvane", 0, 4, "Quor"},
                                           MidCase{"Quorvane", 4, 99, "vane"},
                                           MidCase{"Quorvane", -3, 2, "Qu"},
                                           MidCase{"Quorvane", 20, 2, ""},
                                           MidCase{"Quorvane", 2, -1, ""}, MidCase{"", 0, 1, ""}));

TEST(CStringTest, FindLeftRightAndCompare) {
    CString s("Letter, First Class Mail - Domestic");
    EXPECT_EQ(s.Find(','), 6);
    EXPECT_EQ(s.Find("Mail"), 20);
    EXPECT_EQ(s.Find('x'), -1);
    // The only L is at index 0; a start past the end finds nothing instead of reading beyond the
    // text.
    EXPECT_EQ(s.Find('L', 99), -1);
    // The search runs from the back but the index counts from the front: Domestic starts at 27 and
    // its e is three further on.
    EXPECT_EQ(s.ReverseFind('e'), 30);
    EXPECT_EQ(s.Left(6), "Letter");
    EXPECT_EQ(s.Right(8), "Domestic");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.GetAt(99), 0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_EQ(CString("ZONE").CompareNoCase("zone"), 0);
    // A null pointer stands for an empty text, both when compared and when a string is built from
    // it.
    EXPECT_EQ(CString().Compare(nullptr), 0);
    EXPECT_EQ(CString(static_cast<LPCSTR>(nullptr)), "");
}

TEST(CStringTest, FormatFollowsPrintf) {
    CString s;
    s.Format("$%.2f", 1.3);
    EXPECT_EQ(s, "$1.30");
    s.Format("%s, %s - %s", "Letter", "First Class Mail", "Domestic");
    EXPECT_EQ(s, "Letter, First Class Mail - Domestic");
    s.Format("%u", 65535u);
    EXPECT_EQ(s, "65535");
    // The result is 5000 characters plus the exclamation mark, so Format has to size its buffer by
    // the result; a smaller fixed one would cut it short.
    std::string big(5000, 'x');
    s.Format("%s!", big.c_str());
    EXPECT_EQ(s.GetLength(), 5001);
}

TEST(CStringTest, EditingOperations) {
    CString s("  &Find A Country...  ");
    s.TrimLeft();
    s.TrimRight();
    EXPECT_EQ(s.Remove('&'), 1);
    EXPECT_EQ(s.Left(s.Find("...")), "Find A Country");
    s.MakeUpper();
    EXPECT_EQ(s, "FIND A COUNTRY...");
    EXPECT_EQ(s.SpanExcluding(" "), "FIND");
    // Between GetBuffer and ReleaseBuffer the text is written directly, so the string's length is
    // only right again once ReleaseBuffer has measured up to the terminator.
    LPSTR p = s.GetBuffer(40);
    std::strcpy(p, "abc");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(s + '!' + "?", "abc!?");
}

TEST_F(SampleTest, StringsLoadFromTheProgramsResources) {
    CString s;
    EXPECT_TRUE(s.LoadString(ID_PRIORITY));
    EXPECT_EQ(s, "Priority Mail");
    // MAKEINTRESOURCE packs a number into a pointer, so the constructor must take it as a string
    // id and load it, not read from that address.
    EXPECT_EQ(CString(MAKEINTRESOURCE(0xE001)), "Ready");
    EXPECT_FALSE(s.LoadString(9999));
    // A failed load empties the string; the earlier "Priority Mail" does not stay behind.
    EXPECT_EQ(s, "");
}

// ---------------------------------------------------------------------------- CRect
TEST(CRectTest, PointsInsideExcludeRightAndBottom) {
    CRect r(10, 10, 34, 32);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 10)));
    EXPECT_FALSE(r.PtInRect(CPoint(34, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(20, 32)));
    CRect i;
    EXPECT_FALSE(i.IntersectRect(r, CRect(40, 40, 50, 50)));
    EXPECT_TRUE(i.IsRectNull());
    // The overlap takes the larger left and top and the smaller right and bottom: max(10, 30),
    // max(10, 0), min(34, 50), min(32, 12).
    EXPECT_TRUE(i.IntersectRect(r, CRect(30, 0, 50, 12)));
    EXPECT_EQ(i, CRect(30, 10, 34, 12));
    // An empty rectangle adds nothing to a union; otherwise the result would stretch to the
    // origin.
    EXPECT_TRUE(i.UnionRect(CRect(), r));
    EXPECT_EQ(i, r);
}

// ---------------------------------------------------------------------------- run-time class
class CTipBarLike : public CToolBar {
    DECLARE_DYNAMIC(CTipBarLike)
};
// The second argument is the base that IsKindOf walks to, whatever the C++ base is: this chain
// goes from CTipBarLike straight to CObject.
IMPLEMENT_DYNAMIC(CTipBarLike, CObject)
class CPaletteLike : public CTipBarLike {};

TEST(RuntimeClassTest, IsKindOfWalksTheBaseChain) {
    CPaletteLike palette;
    // CPaletteLike declares no class information of its own, so it inherits and reports that of
    // CTipBarLike.
    EXPECT_STREQ(palette.GetRuntimeClass()->m_lpszClassName, "CTipBarLike");
    EXPECT_TRUE(palette.IsKindOf(RUNTIME_CLASS(CTipBarLike)));
    EXPECT_TRUE(palette.IsKindOf(RUNTIME_CLASS(CObject)));
    CToolBar plain;
    EXPECT_FALSE(plain.IsKindOf(RUNTIME_CLASS(CTipBarLike)));
    EXPECT_FALSE(palette.IsKindOf(nullptr));
}

// ---------------------------------------------------------------------------- maps
class CBase : public CCmdTarget {
  public:
    std::vector<std::string> calls;
    void OnA() { calls.push_back("base A"); }
    void OnB() { calls.push_back("base B"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBase, CCmdTarget)
ON_COMMAND(1, OnA)
ON_COMMAND(2, OnB)
END_MESSAGE_MAP()

class CDerived : public CBase {
  public:
    // This hides the base's OnB and is not virtual; it runs because the derived map, searched
    // first, has its own entry for command 2.
    void OnB() { calls.push_back("derived B"); }
    void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDerived, CBase)
ON_COMMAND(2, OnB)
ON_COMMAND_RANGE(10, 12, OnRange)
END_MESSAGE_MAP()

TEST(MessageMapTest, DerivedEntriesComeFirstAndTheBaseChainIsWalked) {
    CDerived d;
    // Command 1 is found in the base map and 2 stops at the derived entry. The range 10 to 12
    // takes 11, while 13 matches nothing in the chain.
    EXPECT_TRUE(d.OnCmdMsg(1, fw::CN_COMMAND, nullptr));
    EXPECT_TRUE(d.OnCmdMsg(2, fw::CN_COMMAND, nullptr));
    EXPECT_TRUE(d.OnCmdMsg(11, fw::CN_COMMAND, nullptr));
    EXPECT_FALSE(d.OnCmdMsg(13, fw::CN_COMMAND, nullptr));
    EXPECT_FALSE(d.OnCmdMsg(1, EN_CHANGE, nullptr)) << "a notification code is part of the key";
    EXPECT_TRUE(d.OnCmdMsg(2, fw::CN_COMMAND, nullptr, TRUE)) << "a query calls nothing";
    EXPECT_EQ(d.calls, (std::vector<std::string>{"base A", "derived B", "range 11"}));
}

// ---------------------------------------------------------------------------- init data
namespace {
struct Record {
    WORD id, msg;
    std::string text;
};
std::vector<Record> Walk(const std::vector<BYTE>& bytes) {
    std::vector<Record> out;
    fw::ForEachDlgInitRecord(
        bytes.data(), static_cast<DWORD>(bytes.size()),
        [](void* ctx, WORD id, WORD msg, LPCSTR text) {
            // The lambda captures nothing and gets its target through ctx, the address of out. The
            // text is copied into the record, so it does not depend on the bytes afterwards.
            static_cast<std::vector<Record>*>(ctx)->push_back({id, msg, text});
        },
        &out);
    return out;
}
} // namespace

TEST(DialogInitTest, RecordsEndAtTheMarkerOrWhereTheBytesRunOut) {
    // A record is an id, a message and a four-byte length, low byte first, then that many bytes of
    // text. The bytes 1, 4 make 1 + 4 * 256 = 0x0401. The second record has length 2 and no
    // terminator, and the closing zero id ends the list.
    std::vector<BYTE> two = {201, 0, 1, 4, 3, 0, 0, 0,   'A', 'b', 0, 202,
                             0,   3, 4, 2, 0, 0, 0, 'C', 'd', 0,   0};
    auto r = Walk(two);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].id, 201);
    EXPECT_EQ(r[0].msg, 0x0401);
    EXPECT_EQ(r[0].text, "Ab");
    EXPECT_EQ(r[1].text, "Cd") << "a text without its terminator ends with its record";
    std::vector<BYTE> longer = {201, 0, 1, 4, 200, 0, 0, 0, 'A'};
    EXPECT_TRUE(Walk(longer).empty()) << "a length past the end";
    // An id and a message without the length that should follow do not make a record.
    std::vector<BYTE> cut = {201, 0, 1, 4};
    EXPECT_TRUE(Walk(cut).empty());
    EXPECT_TRUE(Walk({}).empty());
}

// ---------------------------------------------------------------------------- GDI wrappers
TEST_F(SampleTest, SelectingAWrappedObjectGivesBackTheOneItReplaced) {
    CClientDC dc(frame);
    CFont font;
    ASSERT_TRUE(font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
    HGDIOBJ before = GetStockObject(SYSTEM_FONT);
    // Selecting a known stock font first fixes which handle the next selection must give back.
    dc.SelectObject(before);
    CFont* old = dc.SelectObject(&font);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_hObject, before);
    CFont* back = dc.SelectObject(old);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_hObject, font.m_hObject);
    // This compares the wrapper's address, not its handle: selecting the same raw handle again
    // must give the same temporary object.
    EXPECT_EQ(dc.SelectObject(&font), old) << "one wrapper per handle until idle time";
    // The font is declared after dc and so is destroyed before it; it has to be out of dc by then.
    // This also has to come before OnIdle, which frees the wrapper that old points to.
    dc.SelectObject(old);
    app.CWinApp::OnIdle(1); // frees the wrappers, not the objects
    LOGFONT lf{};
    EXPECT_GT(font.GetObject(sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfHeight, -13);
}
