// A small shared library for the module tests: exports by ordinal and by name, and
// resources of its own.
#include <w16/modules.h>

#include <cstdlib>
#include <string>

extern "C" int TESTLIB_ADDTWO(int x) {
    return x + 2;
}
extern "C" int TESTLIB_TIMESTEN(int x) {
    return x * 10;
}
// LIBMAIN and WEP count their calls in the environment, the one place both the library
// and the test can see without a shared global.
extern "C" int TESTLIB_LIBMAIN(HINSTANCE instance, WORD, WORD, LPSTR) {
    setenv("TESTLIB_LIBMAIN", std::to_string(instance).c_str(), 1);
    return getenv("TESTLIB_REFUSE") ? 0 : 1;
}
extern "C" int TESTLIB_WEP(int flag) {
    setenv("TESTLIB_WEP", std::to_string(flag).c_str(), 1);
    return 1;
}
// Not in the export table: GetProcAddress finds it among the library's own symbols.
extern "C" int testlib_plain(int x) {
    return x - 1;
}

extern "C" __attribute__((visibility("default"))) const W16ExportTable* w16_export_table() {
    static const W16Export entries[] = {
        {1, "WEP", reinterpret_cast<FARPROC>(&TESTLIB_WEP)},
        {3, "LIBMAIN", reinterpret_cast<FARPROC>(&TESTLIB_LIBMAIN)},
        {7, "ADDTWO", reinterpret_cast<FARPROC>(&TESTLIB_ADDTWO)},
        {8, "TimesTen", reinterpret_cast<FARPROC>(&TESTLIB_TIMESTEN)},
        {9, nullptr, reinterpret_cast<FARPROC>(&testlib_plain)},
    };
    static const W16ExportTable table = {sizeof entries / sizeof entries[0], entries};
    return &table;
}
