// CToolTipBar: tips with a delay measured on idle passes, their texts and their place.
#include "tool_tip_bar.h"

#include "tip_wnd.h"

#include <w16/gdi.h>
#include <w16/kernel.h>
#include <w16/menus.h>
#include <w16/resources.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr const char* kTipSection = "ToolTips";
constexpr int kTipChars = 31;
constexpr int kCursorRows = 32;

int ReadSetting(const char* key, int defaultValue) {
    CWinApp* app = AfxGetApp();
    return app ? static_cast<int>(app->GetProfileInt(kTipSection, key, defaultValue))
               : defaultValue;
}

void WriteSetting(const char* key, long value) {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    char text[16];
    std::snprintf(text, sizeof text, "%ld", value);
    app->WriteProfileString(kTipSection, key, text);
}

// Cuts at the first "..." and the first tab, and drops every '&': "&Find A Country..."
// reads "Find A Country".
CString MenuTipText(const char* menuText) {
    std::string text(menuText);
    if (size_t dots = text.find("..."); dots != std::string::npos) text.resize(dots);
    if (size_t tab = text.find('\t'); tab != std::string::npos) text.resize(tab);
    std::string out;
    for (char c : text)
        if (c != '&') out += c;
    return CString(out.c_str());
}

// The part in parentheses of "(Help using QVN" (to a ')' if there is one), else the first
// word: "Other Mail" reads "Other".
CString StringTipText(const char* resourceText) {
    std::string text(resourceText);
    if (size_t open = text.find('('); open != std::string::npos) {
        text.erase(0, open + 1);
        if (size_t close = text.find(')'); close != std::string::npos) text.resize(close);
    } else if (size_t blank = text.find(' '); blank != std::string::npos) {
        text.resize(blank);
    }
    return CString(text.c_str());
}

// The lowest row of a cursor image with a pixel that shows; -1 when none does.
int LowestVisibleRow(const CURSORIMAGE& image) {
    for (int row = kCursorRows - 1; row >= 0; --row) {
        for (int b = 0; b < 4; ++b) {
            const BYTE andBits = image.andMask[row * 4 + b];
            const BYTE xorBits = image.xorMask[row * 4 + b];
            if (andBits != 0xFF || xorBits != 0) return row;
        }
    }
    return -1;
}

} // namespace

IMPLEMENT_DYNAMIC(CToolTipBar, CToolBar)

BEGIN_MESSAGE_MAP(CToolTipBar, CToolBar)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CToolTipBar::CToolTipBar()
    : m_bFlyBy(1), m_bTips(1), m_nWait(500), m_nBoxStyle(0), m_bDisplay(1), m_bSystemFont(0),
      m_bTipShown(0), m_dwWaitStart(0), m_nTipID(0), m_pTipWnd(nullptr), m_pTipFont(nullptr),
      m_bButtonDown(0) {
    const char* tipClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(0, IDC_ARROW), 0, 0);
    m_strTipClass = tipClass ? tipClass : "";
    LoadTipSettings();
    m_pTipFont = new (std::nothrow) CFont;
    if (m_pTipFont) CreateTipFont();
    m_bButtonDown = 0;
}

CToolTipBar::~CToolTipBar() {
    SaveTipSettings();
    // A tip still up when its bar goes would outlive it: it goes now.
    if (m_pTipWnd && m_pTipWnd->m_hWnd) m_pTipWnd->DestroyWindow();
    m_pTipWnd = nullptr;
    delete m_pTipFont;
}

void CToolTipBar::LoadTipSettings() {
    m_bFlyBy = static_cast<short>(ReadSetting("FlyBy", 1));
    m_bTips = static_cast<short>(ReadSetting("Tips", 1));
    m_nBoxStyle = static_cast<short>(ReadSetting("BoxStyle", 0));
    m_nWait = static_cast<WORD>(ReadSetting("Wait", 500));
    m_bDisplay = static_cast<short>(ReadSetting("Display", 1));
    m_bSystemFont = static_cast<short>(ReadSetting("SystemFont", 0));
}

void CToolTipBar::SaveTipSettings() {
    WriteSetting("FlyBy", m_bFlyBy ? 1 : 0);
    WriteSetting("Tips", m_bTips ? 1 : 0);
    WriteSetting("BoxStyle", m_nBoxStyle);
    WriteSetting("Wait", m_nWait);
    WriteSetting("Display", m_bDisplay ? 1 : 0);
    WriteSetting("SystemFont", m_bSystemFont ? 1 : 0);
}

void CToolTipBar::CreateTipFont() {
    if (!m_pTipFont) return;
    LOGFONT lf{};
    ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
    // Two units smaller whichever way the height is given (cell or character height).
    lf.lfHeight =
        static_cast<decltype(lf.lfHeight)>(lf.lfHeight >= 0 ? lf.lfHeight - 2 : lf.lfHeight + 2);
    lf.lfWidth = 0;
    lf.lfWeight = 400;
    if (!m_bSystemFont) {
        std::strncpy(lf.lfFaceName, "MS Sans Serif", sizeof lf.lfFaceName - 1);
        lf.lfFaceName[sizeof lf.lfFaceName - 1] = 0;
    }
    m_pTipFont->DeleteObject();
    if (!m_pTipFont->CreateFontIndirect(&lf)) {
        delete m_pTipFont;
        m_pTipFont = nullptr;
    }
}

HWND CToolTipBar::GetMenuWindow() const {
    if (!m_hWnd) return 0;
    if (GetStyle() & WS_CHILD) return ::GetParent(m_hWnd);
    CWnd* owner = GetOwner();
    return owner ? owner->m_hWnd : 0;
}

CString CToolTipBar::GetTipText(UINT nID) const {
    char text[kTipChars + 1] = {};
    HMENU menu = ::GetMenu(GetMenuWindow());
    if (menu && ::GetMenuString(menu, nID, text, sizeof text, MF_BYCOMMAND) > 0)
        return MenuTipText(text);
    char resource[64] = {};
    if (::LoadString(AfxGetInstanceHandle(), nID, resource, sizeof resource) > 0)
        return StringTipText(resource).Left(kTipChars);
    return CString("Not Defined");
}

void CToolTipBar::KillTip(BOOL bReset) {
    if (m_bTipShown) {
        if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
            main->PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        m_bTipShown = 0;
        if (m_pTipWnd) {
            m_pTipWnd->PostMessage(WM_CLOSE);
            m_pTipWnd = nullptr;
        }
    }
    if (bReset) m_nTipID = 0;
    m_dwWaitStart = 0;
}

BOOL CToolTipBar::CheckTip() {
    CWnd* main = AfxGetMainWnd();
    HWND active = ::GetActiveWindow();
    // A press that ended off the bar leaves no release here; the button's state tells.
    if (m_bButtonDown && !(::GetKeyState(VK_LBUTTON) & 0x8000)) m_bButtonDown = 0;
    const bool ours = active && ::GetWindowWord(active, GWW_HINSTANCE) == AfxGetInstanceHandle();
    if (!main || !main->m_hWnd || !main->IsWindowEnabled() || main->IsIconic() ||
        !IsWindowVisible() || !(m_bFlyBy || m_bTips) || m_bButtonDown || !ours) {
        KillTip(TRUE);
        return FALSE;
    }

    POINT pt;
    ::GetCursorPos(&pt);
    CRect rcBar;
    GetWindowRect(&rcBar);
    if (!rcBar.PtInRect(pt)) {
        KillTip(TRUE);
        return FALSE;
    }

    CPoint client(pt);
    ScreenToClient(&client);
    const int index = HitTest(client);
    if (index < 0) {
        KillTip(FALSE);
        if (m_nTipID != 0) m_nTipID = -1;
        return FALSE;
    }
    const UINT id = GetItemID(index);
    if (::WindowFromPoint(pt) != m_hWnd) {
        KillTip(TRUE);
        return FALSE;
    }
    if (static_cast<int>(id) == m_nTipID) {
        m_dwWaitStart = 0;
        return FALSE;
    }

    DWORD now = ::GetTickCount();
    if (m_nTipID != 0) {
        // Coming from another tip: a time stamp so old that the wait is over at once.
        KillTip(TRUE);
        now = m_nWait;
    }
    if (m_dwWaitStart == 0) {
        m_dwWaitStart = now ? now : 1; // 0 would mean "not waiting"
        return TRUE;
    }
    if (m_bTips && now - m_dwWaitStart <= m_nWait) return TRUE;

    if (m_bFlyBy) main->PostMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(id));
    m_nTipID = static_cast<int>(id);
    m_dwWaitStart = 0;
    m_bTipShown = 1;
    if (m_pTipWnd) {
        m_pTipWnd->PostMessage(WM_CLOSE);
        m_pTipWnd = nullptr;
    }
    if (!m_bTips) return FALSE;

    auto* tip = new (std::nothrow) CTipWnd(m_strTipClass);
    if (!tip) return TRUE;
    tip->SetText(GetTipText(id));
    tip->m_pFont = m_pTipFont;
    CRect rcItem;
    GetItemRect(index, &rcItem);
    ClientToScreen(&rcItem);
    if (tip->ShowTip(GetTipPos(rcItem), m_nBoxStyle))
        m_pTipWnd = tip;
    else
        delete tip; // no window was made, so nothing else deletes it
    return TRUE;
}

int CToolTipBar::TipFontHeight() const {
    HDC dc = ::GetDC(0);
    if (!dc) return 0;
    HGDIOBJ old = m_pTipFont ? ::SelectObject(dc, m_pTipFont->m_hObject) : 0;
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(0, dc);
    return tm.tmHeight;
}

CPoint CToolTipBar::GetTipPos(const CRect& rcItem) const {
    POINT pt;
    ::GetCursorPos(&pt);
    CPoint pos(pt);
    CURSORIMAGE image{};
    if (!::GetCursorImage(::GetCursor(), &image)) return pos;
    // Just under the last row of the pointer that shows (the hot spot is not subtracted).
    pos.y = pt.y + LowestVisibleRow(image) + 1;
    if (pos.y + image.cy > ::GetSystemMetrics(SM_CYSCREEN)) {
        pos.y = rcItem.top - (TipFontHeight() + 5);
        if (m_nBoxStyle == 2) pos.y -= 5;
        if (m_bSystemFont == 1) pos.y -= 2;
    }
    return pos;
}

LRESULT CToolTipBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
    // A posted WM_NULL brings the next idle pass: the wait is measured on those.
    if (CheckTip()) PostMessage(WM_NULL);
    return CControlBar::OnIdleUpdateCmdUI(wParam, lParam);
}

void CToolTipBar::OnLButtonDown(UINT nFlags, CPoint point) {
    KillTip(TRUE);
    m_bButtonDown = 1;
    CToolBar::OnLButtonDown(nFlags, point);
}

void CToolTipBar::OnLButtonUp(UINT nFlags, CPoint point) {
    m_bButtonDown = 0;
    CToolBar::OnLButtonUp(nFlags, point);
}

void CToolTipBar::OnDestroy() {
    // The tip belongs to no window and a posted close may never be read once the program
    // ends: it goes now, with its bar.
    if (m_pTipWnd && m_pTipWnd->m_hWnd) m_pTipWnd->DestroyWindow();
    m_pTipWnd = nullptr;
    KillTip(TRUE);
    CToolBar::OnDestroy();
}
