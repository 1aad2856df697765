// The printing calls: Escape and the document functions over the printer device.
#include "services/commdlg/print/printer_device.h"

#include <w16/print.h>

#include <cstring>

using namespace w16;

namespace {

constexpr std::size_t kMaxDocName = 255;

// Copies at most limit bytes, capped at kMaxDocName, and stops at a zero byte, so the text need
// not be terminated within the limit. Null gives an empty name.
std::string docNameFrom(const char* text, std::size_t limit) {
    if (!text) return {};
    return std::string(text, strnlen(text, std::min(limit, kMaxDocName)));
}

// Answers QUERYESCSUPPORT. The list must match the cases Escape handles, or programs are told the
// wrong thing.
bool supported(int escape) {
    switch (escape) {
    case NEWFRAME:
    case ABORTDOC:
    case QUERYESCSUPPORT:
    case SETABORTPROC:
    case STARTDOC:
    case ENDDOC:
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET:
        return true;
    default:
        return false;
    }
}

} // namespace

int Escape(HDC hdc, int escape, int inSize, LPCSTR in, void* out) {
    PrinterDevice* printer = printerOf(hdc);
    // On a DC that is not a printer the query still gets a proper answer, "not supported", while
    // other escapes fail.
    if (!printer) return escape == QUERYESCSUPPORT ? 0 : SP_ERROR;
    switch (escape) {
    case QUERYESCSUPPORT:
        if (!in || inSize < static_cast<int>(sizeof(int))) return 0;
        int asked;
        // The caller's buffer is a byte pointer that may not be aligned for an int, hence the
        // copy.
        std::memcpy(&asked, in, sizeof asked);
        return supported(asked) ? 1 : 0;
    case SETABORTPROC:
        // For this escape the input pointer is itself the procedure's address, not a pointer to
        // data.
        printer->setAbortProc(hdc, reinterpret_cast<ABORTPROC>(const_cast<char*>(in)));
        return 1;
    case STARTDOC:
        // inSize counts the name's bytes; a negative or zero size means "up to the zero".
        return printer->startDoc(
            hdc, docNameFrom(in, inSize > 0 ? static_cast<std::size_t>(inSize) : kMaxDocName),
            nullptr);
    case NEWFRAME:
        return printer->endPage();
    case ENDDOC:
        return printer->endDoc();
    case ABORTDOC:
        return printer->abortDoc();
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
        if (!out) return SP_ERROR;
        const Device::Sheet sheet = *printer->sheet();
        // The physical size covers the whole sheet, margins included; the offset is where the
        // printable area begins on it. The caller's buffer must hold a POINT.
        POINT p = escape == GETPHYSPAGESIZE ? POINT{sheet.width, sheet.height} : sheet.offset;
        std::memcpy(out, &p, sizeof p);
        return 1;
    }
    default:
        return 0;
    }
}

int SetAbortProc(HDC hdc, ABORTPROC proc) {
    PrinterDevice* printer = printerOf(hdc);
    if (!printer) return SP_ERROR;
    printer->setAbortProc(hdc, proc);
    return 1;
}

int StartDoc(HDC hdc, const DOCINFO* info) {
    PrinterDevice* printer = printerOf(hdc);
    if (!printer) return SP_ERROR;
    // A null info is accepted and means an empty name and no output override, so the target's own
    // destination applies.
    return printer->startDoc(hdc, docNameFrom(info ? info->lpszDocName : nullptr, kMaxDocName),
                             info ? info->lpszOutput : nullptr);
}

int StartPage(HDC hdc) {
    PrinterDevice* printer = printerOf(hdc);
    // Nothing needs preparing: the device has a blank page ready from startDoc and after a
    // successful endPage. This only checks that a document is open.
    return printer && printer->inDocument() ? 1 : SP_ERROR;
}

int EndPage(HDC hdc) {
    PrinterDevice* printer = printerOf(hdc);
    return printer ? printer->endPage() : SP_ERROR;
}

int EndDoc(HDC hdc) {
    PrinterDevice* printer = printerOf(hdc);
    return printer ? printer->endDoc() : SP_ERROR;
}

int AbortDoc(HDC hdc) {
    PrinterDevice* printer = printerOf(hdc);
    return printer ? printer->abortDoc() : SP_ERROR;
}
