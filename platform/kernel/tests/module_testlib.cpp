// A small shared library for the module tests: exports by ordinal and by name, and
// resources of its own.
#include <w16/modules.h>

extern "C" int TESTLIB_ADDTWO(int x) { return x + 2; }
extern "C" int TESTLIB_TIMESTEN(int x) { return x * 10; }
// Not in the export table: GetProcAddress finds it among the library's own symbols.
extern "C" int testlib_plain(int x) { return x - 1; }

extern "C" __attribute__((visibility("default"))) const W16ExportTable* w16_export_table() {
    static const W16Export entries[] = {
        {7, "ADDTWO", reinterpret_cast<FARPROC>(&TESTLIB_ADDTWO)},
        {8, "TimesTen", reinterpret_cast<FARPROC>(&TESTLIB_TIMESTEN)},
        {9, nullptr, reinterpret_cast<FARPROC>(&testlib_plain)},
    };
    static const W16ExportTable table = {sizeof entries / sizeof entries[0], entries};
    return &table;
}
