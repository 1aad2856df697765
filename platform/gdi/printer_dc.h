// Printer DCs by name, for CreateDC and CreateIC. The printer device itself lives with the
// print dialog (services/commdlg/print/), which knows the printers.
#pragma once

#include <w16/types.h>

namespace w16 {

// A DC on the named printer: device "PDF file" (or driver "PDF") writes a PDF file, to
// output when that names one (else the user is asked at STARTDOC); a host queue's name
// prints there ("FILE:" as output prints it to a file instead). 0 for an unknown printer.
HDC CreateNamedPrinterDC(LPCSTR driver, LPCSTR device, LPCSTR output);

} // namespace w16
