// Printer DCs by name, for CreateDC and CreateIC. The printer device itself lives with the
// print dialog (services/commdlg/print/), which knows the printers; the library that
// assembles the platform hands GDI its opener when it is loaded (see platform/library).
#pragma once

#include <w16/types.h>

namespace w16 {

// A DC on the named printer: device "PDF file" (or driver "PDF") writes a PDF file, to
// output when that names one (else the user is asked at STARTDOC); a host queue's name
// prints there ("FILE:" as output prints it to a file instead). 0 for an unknown printer.
HDC createNamedPrinterDC(LPCSTR driver, LPCSTR device, LPCSTR output);

// What CreateDC calls for a name that is not the display's; without one there are no
// printers.
using PrinterDcOpener = HDC (*)(LPCSTR driver, LPCSTR device, LPCSTR output);
void setPrinterDcOpener(PrinterDcOpener opener);

} // namespace w16
