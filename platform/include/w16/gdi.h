// The platform's graphics interface: device contexts, drawing objects, raster operations,
// bitmaps and DIBs, fonts and text, regions, palettes, icons and system colours.
//
// Coordinates are logical (MM_TEXT: one unit is one pixel, y grows downwards), shifted
// by the window and viewport origins. Rectangles exclude their right and bottom edges;
// lines include their start point and stop short of their end point.
// Every call that takes a handle fails the documented way (0, FALSE, CLR_INVALID, ERROR)
// for a zero, stale or wrong-kind handle.
#pragma once

#include <w16/types.h>

// ---------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;

// System colours.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_ENDCOLORS = COLOR_BTNHIGHLIGHT;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Ternary raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Binary raster operations (pens).
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Stretch modes.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Mapping modes (only MM_TEXT scales one to one; the others are accepted as MM_TEXT).
constexpr int MM_TEXT = 1;

// Text alignment.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_TABSTOP = 0x0080;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// Brush styles and hatches.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr UINT BS_DIBPATTERN = 5;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Region results and combine modes.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Font constants.
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;
// In TEXTMETRIC::tmPitchAndFamily this bit is set for a variable-pitch font.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr int LF_FACESIZE = 32;

// Device capabilities.
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
// Printers: the whole sheet and where the printable area lies on it, in device pixels.
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;

// DIBs.
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD CBM_INIT = 0x04;

// Palette entry flags.
constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

// Colour references that name a palette entry (top byte 1) or a palette-matched colour
// (top byte 2).
constexpr COLORREF PALETTEINDEX(WORD i) {
    return 0x01000000u | i;
}
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) {
    return 0x02000000u | RGB(r, g, b);
}

// ---------------------------------------------------------------------------------------
// Structures
// ---------------------------------------------------------------------------------------

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // x is the width; y is unused
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int lbHatch;
};

struct LOGFONT {
    int lfHeight;
    int lfWidth;
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
using LPLOGFONT = LOGFONT*;

struct TEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
};
using LPTEXTMETRIC = TEXTMETRIC*;

struct BITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
};

// DIB structures keep their file layout (packed, little-endian fields).
#pragma pack(push, 1)
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
struct LOGPALETTE {
    WORD palVersion; // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

// ---------------------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------------------

// A device context for "DISPLAY" (the whole screen); printers come with the print
// module. Returns 0 for any other driver.
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
// As CreateDC, for querying only; drawing on it changes nothing.
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
// A memory context with a 1 by 1 monochrome bitmap selected, compatible with hdc
// (0: the screen). Returns 0 on failure.
HDC CreateCompatibleDC(HDC hdc);
// Deletes a context made by CreateDC/CreateIC/CreateCompatibleDC; FALSE for a bad handle.
BOOL DeleteDC(HDC hdc);
// Pushes the context's state; returns the new depth (>= 1), or 0 on failure.
int SaveDC(HDC hdc);
// Pops to depth `saved` (negative: that many back). FALSE when there is no such state.
BOOL RestoreDC(HDC hdc, int saved);
// One device capability (see the constants); 0 for a bad handle or index.
int GetDeviceCaps(HDC hdc, int index);
// The device origin of the context on its surface (screen position of a window DC);
// DWORD MAKELONG(x, y), 0 for a bad handle.
DWORD GetDCOrg(HDC hdc);

// ---------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------

// A stock object (permanent: DeleteObject ignores it), or 0 for an unknown index.
HGDIOBJ GetStockObject(int index);
// Selects a pen, brush, font, bitmap (memory contexts only) or clip region.
// Returns the previous object (for a region: the region kind), 0 on failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Deletes a pen, brush, font, bitmap, palette or region. TRUE for stock objects, which
// stay; FALSE for a bad handle or a bitmap that is selected into a context.
BOOL DeleteObject(HGDIOBJ object);
// Copies the object's description (LOGPEN, LOGBRUSH, LOGFONT, BITMAP, palette entry
// count as a WORD) into buffer, at most size bytes; returns the bytes copied, 0 on failure.
// With a null buffer returns the size needed.
int GetObject(HGDIOBJ object, int size, void* buffer);
// Resets a brush's origin use; TRUE for a valid object.
BOOL UnrealizeObject(HGDIOBJ object);

HPEN CreatePen(int style, int width, COLORREF color); // 0 on failure
HPEN CreatePenIndirect(const LOGPEN* pen);            // 0 on failure
HBRUSH CreateSolidBrush(COLORREF color);              // 0 on failure
HBRUSH CreateHatchBrush(int hatch, COLORREF color);   // 0 on failure
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);    // 0 on failure
// An 8 by 8 pattern brush from the top left of the bitmap (copied: the bitmap may be
// deleted after). A monochrome bitmap draws in the text and background colours.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// A pattern brush from a packed DIB (header, colour table, bits) in a global memory block
// or, when the kernel's memory is not in use, from a pointer (see CreateDIBPatternBrushPt).
HBRUSH CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage);
HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage); // 0 on failure

// ---------------------------------------------------------------------------------------
// Attributes
// ---------------------------------------------------------------------------------------

COLORREF SetTextColor(HDC hdc, COLORREF color); // previous colour, CLR_INVALID on failure
COLORREF GetTextColor(HDC hdc);                 // CLR_INVALID on failure
COLORREF SetBkColor(HDC hdc, COLORREF color);   // previous colour, CLR_INVALID on failure
COLORREF GetBkColor(HDC hdc);                   // CLR_INVALID on failure
int SetBkMode(HDC hdc, int mode);               // previous mode, 0 on failure
int GetBkMode(HDC hdc);                         // 0 on failure
int SetROP2(HDC hdc, int rop2);                 // previous mode, 0 on failure
int GetROP2(HDC hdc);                           // 0 on failure
UINT SetTextAlign(HDC hdc, UINT align);         // previous alignment, 0 on failure
UINT GetTextAlign(HDC hdc);                     // 0 on failure
int SetStretchBltMode(HDC hdc, int mode);       // previous mode, 0 on failure
int GetStretchBltMode(HDC hdc);                 // 0 on failure
int SetPolyFillMode(HDC hdc, int mode);         // previous mode, 0 on failure
int GetPolyFillMode(HDC hdc);                   // 0 on failure
int SetMapMode(HDC hdc, int mode);              // previous mode, 0 on failure
int GetMapMode(HDC hdc);                        // 0 on failure
int SetTextCharacterExtra(HDC hdc, int extra);  // previous extra, 0x8000 on failure
int GetTextCharacterExtra(HDC hdc);             // 0x8000 on failure
// Origins: the Set/Offset forms return the previous origin as MAKELONG(x, y), 0 on failure.
DWORD SetWindowOrg(HDC hdc, int x, int y);
DWORD GetWindowOrg(HDC hdc);
DWORD OffsetWindowOrg(HDC hdc, int dx, int dy);
DWORD SetViewportOrg(HDC hdc, int x, int y);
DWORD GetViewportOrg(HDC hdc);
DWORD OffsetViewportOrg(HDC hdc, int dx, int dy);
// The brush origin in device coordinates (0..7 is enough for an 8 by 8 pattern).
DWORD SetBrushOrg(HDC hdc, int x, int y);
DWORD GetBrushOrg(HDC hdc);
DWORD GetCurrentPosition(HDC hdc); // MAKELONG(x, y) in logical units, 0 on failure
// Logical <-> device points in place; FALSE for a bad handle.
BOOL DPtoLP(HDC hdc, POINT* points, int count);
BOOL LPtoDP(HDC hdc, POINT* points, int count);
// The colour the device shows for color (on true colour: itself); CLR_INVALID on failure.
COLORREF GetNearestColor(HDC hdc, COLORREF color);

// ---------------------------------------------------------------------------------------
// Clipping and regions
// ---------------------------------------------------------------------------------------

// Makes a copy of the region (device coordinates) the clip region; 0 removes clipping.
// Returns the resulting region kind, ERROR on failure.
int SelectClipRgn(HDC hdc, HRGN region);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom); // kind or ERROR
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);   // kind or ERROR
int OffsetClipRgn(HDC hdc, int dx, int dy);                               // kind or ERROR
// The smallest rectangle around what can be drawn, logical units; the region kind or ERROR.
int GetClipBox(HDC hdc, RECT* rect);
BOOL PtVisible(HDC hdc, int x, int y);       // FALSE also for a bad handle
BOOL RectVisible(HDC hdc, const RECT* rect); // FALSE also for a bad handle

HRGN CreateRectRgn(int left, int top, int right, int bottom); // 0 on failure
HRGN CreateRectRgnIndirect(const RECT* rect);                 // 0 on failure
// Regions of the pixels Ellipse, RoundRect and Polygon would fill (with the null pen's
// one pixel less on the right and bottom not applied). 0 on failure.
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                        int ellipseHeight);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// Replaces the region with a rectangle; does nothing for a bad handle.
void SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// dest = src1 op src2 (src2 unused for RGN_COPY); the resulting kind, or ERROR.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL EqualRgn(HRGN a, HRGN b);                    // FALSE also for bad handles
int OffsetRgn(HRGN region, int dx, int dy);       // kind or ERROR
int GetRgnBox(HRGN region, RECT* rect);           // kind or ERROR
BOOL PtInRegion(HRGN region, int x, int y);       // FALSE also for a bad handle
BOOL RectInRegion(HRGN region, const RECT* rect); // any pixel in common; FALSE on failure
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush); // FALSE on failure
BOOL PaintRgn(HDC hdc, HRGN region);              // with the selected brush
BOOL InvertRgn(HDC hdc, HRGN region);             // FALSE on failure
BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height);

// ---------------------------------------------------------------------------------------
// Pixels, lines and shapes
// ---------------------------------------------------------------------------------------

// Sets a pixel; returns the colour set, or (COLORREF)-1 when outside the clip or on failure.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// The pixel's colour, or CLR_INVALID outside the clip or surface.
COLORREF GetPixel(HDC hdc, int x, int y);
// Moves the current position; returns the previous one as MAKELONG(x, y), 0 on failure.
DWORD MoveTo(HDC hdc, int x, int y);
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous); // FALSE on failure
// A line with the pen from the current position up to (not including) x, y, which becomes
// the current position. FALSE on failure.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count); // FALSE on failure or count < 2
BOOL Polygon(HDC hdc, const POINT* points, int count);  // FALSE on failure or count < 2
// Shapes are outlined with the pen and filled with the brush; right and bottom are
// excluded. With the null pen the filled area is one pixel smaller on the right and bottom.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// Fills with the brush (no outline); returns nonzero on success, 0 on failure.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
// A one-pixel frame just inside the rectangle, with the brush; 0 on failure.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
// Inverts every pixel of the rectangle; does nothing for a bad handle.
void InvertRect(HDC hdc, const RECT* rect);
// A rectangle with a ternary raster operation that uses no source. FALSE on failure.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);

// ---------------------------------------------------------------------------------------
// Bitmaps
// ---------------------------------------------------------------------------------------

// A device-dependent bitmap: 1 plane of 1 bit (monochrome) or colour for any other depth.
// bits (may be null) are rows in the platform's layout: monochrome rows padded to 16 bits,
// colour bitmaps 4 bytes per pixel (blue, green, red, 0). 0 on failure.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap); // 0 on failure
// A bitmap in the format of the surface selected into hdc (a memory context with its
// default bitmap gives a monochrome one). 0 on failure; 0 by 0 gives a 1 by 1 monochrome.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// As CreateCompatibleBitmap; the platform may discard it while it is not selected, after
// which selecting it fails.
HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height);
// Copies at most count bytes of the bitmap's bits; returns the bytes copied, 0 on failure.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits); // bytes used, 0 on failure

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
            DWORD rop); // FALSE on failure
// Scales the source rectangle onto the destination rectangle; a negative width or height
// on one side mirrors. FALSE on failure.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop);

// ---------------------------------------------------------------------------------------
// Device-independent bitmaps (1, 4, 8 and 24 bits per pixel, BI_RGB)
// ---------------------------------------------------------------------------------------

// A bitmap compatible with hdc (0: the screen) of the header's size, initialised from
// bits when init is CBM_INIT. 0 on failure (bad header, bad usage, no memory).
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// Sets scan lines start .. start + lines - 1 (counted from the bottom) of the bitmap;
// returns the lines set, 0 on failure.
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage);
// Copies scan lines into bits in the format the header asks for (bits null: fills in the
// header's size fields only). Returns the lines copied, 0 on failure.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage);
// Draws DIB scan lines start .. start + lines - 1 one to one; returns lines drawn, 0 on failure.
int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, UINT start,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
// Scales part of a DIB onto the destination with a raster operation; lines drawn, 0 on failure.
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

// ---------------------------------------------------------------------------------------
// Palettes (true colour: accepted and realised trivially)
// ---------------------------------------------------------------------------------------

HPALETTE CreatePalette(const LOGPALETTE* palette); // 0 on failure
// Returns the previous palette, 0 on failure.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
// The number of entries that changed the system palette: always 0 here; GDI_ERROR on failure.
UINT RealizePalette(HDC hdc);
// Copies count entries from start; returns the number copied, 0 on failure.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color); // CLR_INVALID on failure
constexpr UINT GDI_ERROR = 0xFFFF;

// ---------------------------------------------------------------------------------------
// Fonts and text (8-bit Windows ANSI text)
// ---------------------------------------------------------------------------------------

// height < 0: character height (em) in pixels; height > 0: cell height; 0: a default size.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT* font); // 0 on failure
// Metrics of the selected font; FALSE on failure.
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
// Copies the face name of the selected font (at most count bytes with the terminator);
// returns the bytes copied, 0 on failure.
int GetTextFace(HDC hdc, int count, LPSTR face);
// Text width and height as MAKELONG(cx, cy); 0 on failure.
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size); // FALSE on failure
// Advance widths of the characters first..last; FALSE on failure.
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths);
// Draws count characters at x, y (by the text alignment). FALSE on failure.
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
// As TextOut, with ETO_OPAQUE (fill rect with the background colour first) and ETO_CLIPPED
// (clip to rect); an empty text with ETO_OPAQUE only fills. dx: advances (may be null).
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx);
// Formats text in rect; count -1 means a zero-terminated text. Returns the height of the
// text drawn (with DT_CALCRECT: measured, and rect's right and bottom adjusted); 0 on failure.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);

// ---------------------------------------------------------------------------------------
// Icons
// ---------------------------------------------------------------------------------------

// An icon of width by height pixels from an AND mask (1 bit, rows padded to 16 bits) and
// XOR bits (planes and bits per pixel as CreateBitmap). 0 on failure.
HICON CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPerPixel,
                 const void* andBits, const void* xorBits);
BOOL DestroyIcon(HICON icon); // FALSE for a bad handle
// Draws the icon with its top left at x, y: the AND mask clears, the XOR image then
// inverts. FALSE on failure.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

// ---------------------------------------------------------------------------------------
// System colours
// ---------------------------------------------------------------------------------------

// The colour of a display element (COLOR_*), 0 for an unknown index.
COLORREF GetSysColor(int index);
// Changes count elements at once; unknown indexes are skipped.
void SetSysColors(int count, const int* indexes, const COLORREF* colors);
