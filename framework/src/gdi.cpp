// GDI object and device context wrappers, and the bitmap and icon resource loaders.
#include "framework_state.h"

#include <fw/app.h>
#include <fw/dc.h>
#include <fw/gdi_objects.h>
#include <fw/wnd.h>

#include <w16/resources.h>

#include <cstring>
#include <vector>

// ---------------------------------------------------------------------------- objects
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    // A held handle is not overwritten, since it would be lost. Refusing null lets the creating
    // and loading methods report failure through this result.
    if (m_hObject || !hObject) return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = 0;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach empties the wrapper before the deletion, so it does not keep a dead handle.
    return ::DeleteObject(Detach());
}

// Finds or makes the one temporary wrapper for a handle. The state owns it, so the returned
// pointer must not be deleted or kept beyond the next freeTemporaries. matches tells whether an
// existing wrapper has the wanted class.
CGdiObject* fw::detail::KeepTemporary(HGDIOBJ h, bool (*matches)(CGdiObject*),
                                      std::unique_ptr<CGdiObject> (*make)()) {
    FrameworkState& st = frameworkState();
    auto& slot = st.tempGdi[h];
    if (slot && !matches(slot.get())) {
        // The handle now names another kind of object; the old wrapper stays until idle.
        slot->Detach();
        st.retiredGdi.push_back(std::move(slot));
    }
    // Also reached after a mismatch, because moving the old wrapper out has left the slot null.
    if (!slot) {
        slot = make();
        slot->m_hObject = h;
    }
    return slot.get();
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
    return Attach(::GetStockObject(nIndex));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
    return Attach(fw::LoadDibResource(AfxGetInstanceHandle(), lpszResourceName));
}

CSize CBitmap::GetSize() const {
    BITMAP bm{};
    if (!m_hObject || !::GetObject(m_hObject, sizeof bm, &bm)) return {};
    return {bm.bmWidth, bm.bmHeight};
}

namespace {

// Keeps a resource locked for as long as the object lives. If a step fails, data stays null and
// size 0, so callers need to test data only. A copy would unlock and free the same resource twice,
// hence the deleted copy operations.
struct LockedResource {
    HGLOBAL mem = 0;
    const BYTE* data = nullptr;
    DWORD size = 0;
    LockedResource(HINSTANCE inst, LPCSTR name, LPCSTR type) {
        HRSRC res = ::FindResource(inst, name, type);
        if (!res) return;
        mem = ::LoadResource(inst, res);
        if (!mem) return;
        data = static_cast<const BYTE*>(::LockResource(mem));
        size = data ? ::SizeofResource(inst, res) : 0;
    }
    ~LockedResource() {
        if (data) ::UnlockResource(mem);
        if (mem) ::FreeResource(mem);
    }
    LockedResource(const LockedResource&) = delete;
    LockedResource& operator=(const LockedResource&) = delete;
};

DWORD Read32(const BYTE* p) {
    // Low byte first, read singly so that p needs no alignment: 28 00 00 00 gives 40. The top byte
    // is widened before the shift, which would otherwise run into the sign bit of int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}
WORD Read16(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// The size of the header and colour table of a packed DIB, 0 when it does not fit.
DWORD DibHeaderBytes(const BYTE* p, DWORD size) {
    if (size < 40 || Read32(p) < 40) return 0;
    WORD bits = Read16(p + 14);
    DWORD used = Read32(p + 32);
    // A colour count of 0 means the full table for the depth. A 4-bit image then has 16 entries of
    // 4 bytes, and with a 40-byte header the pixels start at 104. Above 8 bits no table is
    // counted.
    DWORD colours = bits <= 8 ? (used ? used : (1u << bits)) : 0;
    if (colours > 256) return 0;
    DWORD header = Read32(p) + colours * 4;
    return header <= size ? header : 0;
}

} // namespace

HBITMAP fw::LoadDibResource(HINSTANCE hInstance, LPCSTR name) {
    LockedResource r(hInstance, name, RT_BITMAP);
    DWORD header = r.data ? DibHeaderBytes(r.data, r.size) : 0;
    if (!header) return 0;
    // The header must not promise more rows than the resource holds.
    auto width = static_cast<std::int32_t>(Read32(r.data + 4));
    auto height = static_cast<std::int32_t>(Read32(r.data + 8));
    WORD bits = Read16(r.data + 14);
    // A negative height is legal and marks an image stored top row first. The limits also keep the
    // 64-bit product below from overflowing.
    if (width <= 0 || width > 32768 || height == 0 || height < -32768 || height > 32768 ||
        bits == 0 || bits > 32)
        return 0;
    // Rows are padded to 32 bits: 10 pixels of 4 bits are 40 bits, which take two units or 8
    // bytes.
    std::uint64_t row = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    std::uint64_t rows =
        height < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(height)) : height;
    // The subtraction cannot wrap, because DibHeaderBytes returns only sizes that fit in the
    // resource.
    if (row * rows > r.size - header) return 0;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(r.data);
    return ::CreateDIBitmap(0, &info->bmiHeader, CBM_INIT, r.data + header, info, DIB_RGB_COLORS);
}

HICON fw::LoadIconResource(HINSTANCE hInstance, LPCSTR name) {
    LockedResource group(hInstance, name, RT_GROUP_ICON);
    // The group needs its 6-byte header and at least one 14-byte entry. Only the first entry is
    // used; its last word is the id of the image.
    if (!group.data || group.size < 6 + 14 || Read16(group.data + 4) < 1) return 0;
    WORD imageId = Read16(group.data + 6 + 12);
    LockedResource image(hInstance, MAKEINTRESOURCE(imageId), RT_ICON);
    DWORD header = image.data ? DibHeaderBytes(image.data, image.size) : 0;
    if (!header) return 0;
    const BYTE* p = image.data;
    int w = static_cast<int>(Read32(p + 4));
    // The height in an icon's header counts the colour rows and the mask rows together, so 64
    // means an icon 32 high.
    int h = static_cast<int>(Read32(p + 8)) / 2;
    WORD bits = Read16(p + 14);
    if (w <= 0 || h <= 0 || w > 256 || h > 256 || bits != 4) return 0;
    // Both bitmaps have rows padded to 32 bits. At 32 by 32 pixels a colour row takes 16 bytes and
    // a mask row 4, so 512 + 128 bytes must follow the header.
    DWORD colourRow = ((static_cast<DWORD>(w) * 4 + 31) / 32) * 4;
    DWORD maskRow = ((static_cast<DWORD>(w) + 31) / 32) * 4;
    if (header + colourRow * h + maskRow * h > image.size) return 0;
    const BYTE* palette = p + Read32(p);
    const BYTE* colour = p + header;
    const BYTE* mask = colour + colourRow * h;
    // CreateIcon expects mask rows padded to 16 bits, not 32: a width of 40 takes 6 bytes here but
    // 8 in the resource.
    int andRow = ((w + 15) / 16) * 2;
    std::vector<BYTE> andBits(static_cast<size_t>(andRow * h), 0);
    std::vector<BYTE> xorBits(static_cast<size_t>(w * h * 4), 0);
    for (int y = 0; y < h; ++y) {
        // The resource stores the bottom row first and CreateIcon wants the top row first, so y =
        // 0 reads row h - 1.
        const BYTE* crow = colour + colourRow * (h - 1 - y);
        const BYTE* mrow = mask + maskRow * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            // Two pixels share a byte, the left one in the high half: x = 5 is the low half of
            // byte 2.
            int index = (crow[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
            bool transparent = (mrow[x / 8] >> (7 - x % 8)) & 1;
            if (transparent)
                andBits[static_cast<size_t>(y * andRow + x / 8)] |=
                    static_cast<BYTE>(0x80 >> (x % 8));
            BYTE* out = &xorBits[static_cast<size_t>((y * w + x) * 4)];
            // Three colour bytes are copied and the fourth stays 0. A transparent pixel stays all
            // zero, so that the XOR leaves the screen below it unchanged.
            if (!transparent) std::memcpy(out, palette + index * 4, 3);
        }
    }
    return ::CreateIcon(hInstance, w, h, 1, 32, andBits.data(), xorBits.data());
}

// ---------------------------------------------------------------------------- contexts
CDC::~CDC() {
    // A context made with CreateCompatibleDC is deleted with its wrapper.
    if (m_hDC && m_bOwned) ::DeleteDC(m_hDC);
}

BOOL CDC::Attach(HDC hDC) {
    if (m_hDC || !hDC) return FALSE;
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    m_hDC = 0;
    // Ownership goes to the caller along with the handle, so the destructor no longer deletes the
    // context.
    m_bOwned = FALSE;
    return h;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    if (m_hDC) return FALSE;
    m_hDC = ::CreateCompatibleDC(pDC ? pDC->m_hDC : 0);
    m_bOwned = m_hDC != 0;
    return m_bOwned;
}

BOOL CDC::DeleteDC() {
    // A context that came in through Attach is not owned, and deleting it is refused.
    if (!m_hDC || !m_bOwned) return FALSE;
    return ::DeleteDC(Detach());
}

CPoint CDC::SetBrushOrg(int x, int y) {
    DWORD old = ::SetBrushOrg(m_hDC, x, y);
    // The halves are signed 16-bit values: without the casts -5 would come back as 65531.
    return {static_cast<std::int16_t>(LOWORD(old)), static_cast<std::int16_t>(HIWORD(old))};
}

CPoint CDC::MoveTo(int x, int y) {
    DWORD old = ::MoveTo(m_hDC, x, y);
    return {static_cast<std::int16_t>(LOWORD(old)), static_cast<std::int16_t>(HIWORD(old))};
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    // Opaque output of an empty string fills the rectangle with the background colour, so no brush
    // is needed. The old colour is put back afterwards.
    COLORREF old = ::SetBkColor(m_hDC, clr);
    RECT r{x, y, x + cx, y + cy};
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
    SIZE s{0, 0};
    if (lpszString && nCount > 0) ::GetTextExtentPoint(m_hDC, lpszString, nCount, &s);
    return s;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : 0) {
    Attach(::BeginPaint(m_hWnd, &m_ps));
}
CPaintDC::~CPaintDC() {
    // The handle is taken out first, so that the base destructor finds no context after EndPaint
    // has ended it.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : 0) {
    Attach(::GetDC(m_hWnd));
}
CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : 0) {
    // Without a window this is the context of the whole screen.
    Attach(m_hWnd ? ::GetWindowDC(m_hWnd) : ::GetDC(0));
}
CWindowDC::~CWindowDC() {
    ::ReleaseDC(m_hWnd, Detach());
}
