#include "banner_dlg.h"

#include "res/resource.h"

namespace {
constexpr int kShadow = 4;
}

void CIconButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    HDC hdc = lpDrawItemStruct->hDC;
    const RECT& r = lpDrawItemStruct->rcItem;
    RECT face = {r.left, r.top, r.right - kShadow, r.bottom - kShadow};
    RECT shadow = {r.left + kShadow, r.top + kShadow, r.right, r.bottom};
    ::FillRect(hdc, &r, static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
    ::FillRect(hdc, &shadow, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    ::FillRect(hdc, &face, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    RECT inside = {face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    ::FillRect(hdc, &inside, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (HICON icon = AfxGetApp()->LoadIcon(IDR_MAINFRAME)) {
        const int x = (inside.left + inside.right) / 2 - 16, y = (inside.top + inside.bottom) / 2 - 16;
        ::DrawIcon(hdc, x, y, icon);
    }
}

BOOL CBannerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_btnIcon.SubclassDlgItem(IDC_ICONBUTTON, this);
    return TRUE;
}
