// The bar tests: VANT started in-process (the shared fixture), and where a bar's items are.
#pragma once
#include "vant_fixture.h"

namespace bars_test {

using namespace vanttest;

// The screen point at the middle of a bar's item.
inline POINT ItemCentre(const CToolBar& bar, int index) {
    CRect r;
    bar.GetItemRect(index, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(bar.m_hWnd, &p);
    return p;
}

class VantBarsTest : public VantProgramTest {};

} // namespace bars_test
