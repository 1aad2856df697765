/*
 * Paints the program's icon enlarged on an owner-drawn button and sets up the two dialogs that
 * carry it. Each dialog's OnInitDialog calls Attach, which sizes the button, and DrawItem later
 * derives its whole layout from that size. The About box also fills its fields once, as it opens,
 * so the figures don't change while it is up.
 */
#include "banner_dlg.h"

#include "rate_program.h"

#include "res/resource.h"

#include <w16/gdi.h>
#include <w16/kernel.h>

#include <cstdio>

namespace {

// Attach's 8 and DrawItem's literal 4s and 8s include this depth, so they must change together
// with it.
constexpr int kShadow = 4;

// The string resource nID as a format with one number: an unsigned long for the "%lu"
// strings, an unsigned int for the "%u" one (1013).
template <class Number> CString FormatString(UINT nID, Number value) {
    CString format;
    format.LoadString(nID);
    char text[64];
    // Text beyond 63 characters is cut off here.
    std::snprintf(text, sizeof text, format, value);
    return CString(text);
}

} // namespace

void CIconButton::Attach(CDialog* pDialog) {
    SubclassDlgItem(IDC_ICONBUTTON, pDialog);
    const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
    // With a 32-pixel icon the button is 72 square: image at 2 to 65, frame at 0 and 67, shadow
    // from 68 to 71.
    SetWindowPos(nullptr, 0, 0, 2 * cx + 8, 2 * cy + 8, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CIconButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    HICON icon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
    if (!icon) return;
    HDC hdc = lpDrawItemStruct->hDC;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
    // The icon over what lies behind it, made small, so that stretching it back keeps the face.
    HDC memory = ::CreateCompatibleDC(hdc);
    // Made from hdc because a new memory DC holds a monochrome bitmap, which would lose the
    // colors. The background must be copied before Rectangle paints over it.
    HBITMAP bitmap = ::CreateCompatibleBitmap(hdc, cx, cy);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::StretchBlt(memory, 0, 0, cx, cy, hdc, 2, 2, w - 8, h - 8, SRCCOPY);
    ::DrawIcon(memory, 0, 0, icon);
    HGDIOBJ oldPen = ::SelectObject(hdc, ::GetStockObject(BLACK_PEN));
    ::Rectangle(hdc, 0, 0, w - 4, h - 4);
    ::SelectObject(hdc, oldPen);
    const RECT right = {w - kShadow, kShadow, w, h}, bottom = {kShadow, h - kShadow, w, h};
    ::FillRect(hdc, &right, static_cast<HBRUSH>(::GetStockObject(DKGRAY_BRUSH)));
    ::FillRect(hdc, &bottom, static_cast<HBRUSH>(::GetStockObject(DKGRAY_BRUSH)));
    ::StretchBlt(hdc, 2, 2, w - 8, h - 8, memory, 0, 0, cx, cy, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

BOOL CBannerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_btnIcon.Attach(this);
    CenterWindow();
    return TRUE;
}

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUTBOX, pParent) {}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_DATASTATUS, RateProgram().m_data.m_dataStatus.c_str());
    m_btnIcon.Attach(this);
    // Shifting by 10 turns bytes into kilobytes.
    SetDlgItemText(IDC_AVAILMEM,
                   FormatString(1012, static_cast<unsigned long>(::GetFreeSpace(0) >> 10)));
    SetDlgItemText(
        IDC_RESOURCES,
        FormatString(1013, static_cast<unsigned>(::GetFreeSystemResources(GFSR_SYSTEMRESOURCES))));
    CString coprocessor;
    coprocessor.LoadString((::GetWinFlags() & WF_80x87) ? 1011 : 1010);
    SetDlgItemText(IDC_MATHCOPROC, coprocessor);
    diskfree_t disk{};
    // Drive 0 is the current drive; a nonzero result means failure, and string 1008 then replaces
    // the figure.
    if (::_dos_getdiskfree(0, &disk) != 0) {
        CString unavailable;
        unavailable.LoadString(1008);
        SetDlgItemText(IDC_DISKSPACE, unavailable);
    } else {
        const std::uint32_t bytes = std::uint32_t(disk.avail_clusters) *
                                    std::uint32_t(disk.sectors_per_cluster) *
                                    std::uint32_t(disk.bytes_per_sector);
        SetDlgItemText(IDC_DISKSPACE, FormatString(1009, bytes / 1024));
    }
    CenterWindow();
    return TRUE;
}
