// GDI object wrappers: each owns its handle and deletes it with the object.
#pragma once

#include <fw/geometry.h>

#include <w16/gdi.h>

#include <memory>

class CGdiObject {
  public:
    HGDIOBJ m_hObject = 0;

    CGdiObject() = default;
    virtual ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Takes ownership of hObject; FALSE when the wrapper already holds one.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    // Deletes the object held; FALSE when there is none.
    BOOL DeleteObject();
    int GetObject(int nCount, void* lpObject) const {
        return ::GetObject(m_hObject, nCount, lpObject);
    }
    BOOL CreateStockObject(int nIndex);
};

class CPen : public CGdiObject {
  public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
        return Attach(::CreatePen(nPenStyle, nWidth, crColor));
    }
    operator HPEN() const { return m_hObject; }
};

class CBrush : public CGdiObject {
  public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor) {
        return Attach(::CreateHatchBrush(nIndex, crColor));
    }
    BOOL CreatePatternBrush(HBITMAP hBitmap) { return Attach(::CreatePatternBrush(hBitmap)); }
    operator HBRUSH() const { return m_hObject; }
};

class CFont : public CGdiObject {
  public:
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont) {
        return Attach(::CreateFontIndirect(lpLogFont));
    }
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                    LPCSTR lpszFacename) {
        return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                                   bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                                   nQuality, nPitchAndFamily, lpszFacename));
    }
    operator HFONT() const { return m_hObject; }
};

class CBitmap : public CGdiObject {
  public:
    // A bitmap resource of the program (a device-independent bitmap) as a screen bitmap.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    BOOL CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight) {
        return Attach(::CreateCompatibleBitmap(hdc, nWidth, nHeight));
    }
    // Width and height; 0 by 0 when empty.
    CSize GetSize() const;
    operator HBITMAP() const { return m_hObject; }
};

namespace fw {
namespace detail {
// Keeps a wrapper of a handle that someone else owns until idle time; returns the one
// kept for that handle already when it is of the right kind.
CGdiObject* KeepTemporary(HGDIOBJ h, bool (*matches)(CGdiObject*),
                          std::unique_ptr<CGdiObject> (*make)());
} // namespace detail

// A wrapper of kind T for a handle it does not own (freed at idle time); null for 0.
template <class T> T* FromHandleGdi(HGDIOBJ h) {
    if (!h) return nullptr;
    CGdiObject* o = detail::KeepTemporary(
        h, [](CGdiObject* c) { return dynamic_cast<T*>(c) != nullptr; },
        [] { return std::unique_ptr<CGdiObject>(new T); });
    return dynamic_cast<T*>(o);
}

// The program's bitmap resource as a screen bitmap; 0 when missing or unreadable.
HBITMAP LoadDibResource(HINSTANCE hInstance, LPCSTR name);
// The program's icon resource (a group with one 4-bit image) as an icon; 0 when missing.
HICON LoadIconResource(HINSTANCE hInstance, LPCSTR name);
} // namespace fw
