// Resource scripts from outside: the compiler must reject or compile them, never crash.
// Includes and image files resolve to a small header and pixel map, or to nothing.
#include "codegen.h"
#include "compiler.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    w16::rc::CompileOptions options;
    options.readFile = [](const std::string& path) -> std::optional<std::string> {
        if (path.ends_with("ids.h"))
            return std::string(
                "#define IDM_MAIN 100\n#define IDM_OPEN 101\n#define IDM_EXIT 102\n"
                "#define IDM_ABOUT 103\n#define IDD_ABOUT 200\n#define IDC_NAME 201\n"
                "#define IDS_HELLO 1\n#define IDS_LONG 17\n#define IDA_MAIN 300\n");
        if (path.ends_with("icon.txt")) return std::string("pixmap 2 2\nrows\n0.\n.F\n");
        return std::nullopt;
    };
    std::string text(reinterpret_cast<const char*>(data), size);
    w16::rc::CompileResult result = w16::rc::compileScriptText("fuzz.rc", std::move(text), options);
    if (result.ok()) (void)w16::rc::generateSource(result.resources, "fuzz.rc");
    return 0;
}
