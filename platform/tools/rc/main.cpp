// rc: compiles a resource script into a C++ source, or a pixel map into an .ICO file.
//
//   rc [-I DIR]... [-D NAME[=VALUE]]... -o OUT.cpp [--depfile OUT.d] SCRIPT.rc
//   rc --ico ICON.txt OUT.ico
#include "codegen.h"
#include "compiler.h"
#include "pixmap.h"

#include "host_io/replace_file.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Returns 2, so a wrong command line can be told from a failed compile or write, which end with 1.
// Callers pass the value straight on as the exit code.
int usage() {
    std::fprintf(
        stderr,
        "usage: rc [-I DIR]... [-D NAME[=VALUE]]... -o OUT.cpp [--depfile OUT.d] SCRIPT.rc\n"
        "       rc --ico PIXMAP OUT.ico\n");
    return 2;
}

// Writes only when the content changes, so an unchanged script rebuilds nothing.
// On failure says why on standard error.
bool writeFile(const std::string& path, const std::string& content) {
    // When the read yields nothing there is no old content to compare, and the write goes ahead.
    if (auto old = w16::rc::ReadHostFile(path); old && *old == content) return true;
    std::string why;
    if (w16::host::replaceFile(path, content, w16::host::modeAfterUmask(0666), &why)) return true;
    std::fprintf(stderr, "rc: cannot write '%s': %s\n", path.c_str(), why.c_str());
    return false;
}

std::string escapeDepPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

int ico(const std::string& in, const std::string& out) {
    std::optional<std::string> text = w16::rc::ReadHostFile(in);
    if (!text) {
        std::fprintf(stderr, "%s:0: cannot open file '%s'\n", in.c_str(), in.c_str());
        return 1;
    }
    w16::rc::PixmapResult map = w16::rc::parsePixelMap(*text, w16::rc::PixmapKind::Icon);
    if (!map.error.empty()) {
        std::fprintf(stderr, "%s:%d: %s\n", in.c_str(), map.errorLine, map.error.c_str());
        return 1;
    }
    std::vector<std::uint8_t> bytes = w16::rc::IcoFile(map.map);
    if (!writeFile(out, std::string(bytes.begin(), bytes.end()))) return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // --ico counts only as the first of exactly three arguments. Anywhere else it falls through
    // the option loop to usage().
    if (args.size() == 3 && args[0] == "--ico") return ico(args[1], args[2]);

    w16::rc::CompileOptions options;
    std::string output, depfile, script;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the option's value from the same argument after the prefix ("-Iinc") or from the
        // next one ("-I inc"), stepping i past it. With nothing left it gives an empty string.
        auto value = [&](std::size_t prefix) -> std::string {
            if (a.size() > prefix) return a.substr(prefix);
            return ++i < args.size() ? args[i] : std::string();
        };
        if (a.rfind("-I", 0) == 0) {
            options.includeDirs.push_back(value(2));
        } else if (a.rfind("-D", 0) == 0) {
            // Splits at the first '=' only: "-DA=b=c" defines A as "b=c", and a bare "-DA" defines
            // it as 1.
            std::string d = value(2);
            std::size_t eq = d.find('=');
            options.defines.emplace_back(d.substr(0, eq),
                                         eq == std::string::npos ? "1" : d.substr(eq + 1));
        } else if (a == "-o") {
            output = value(2);
        } else if (a == "--depfile") {
            // Passing the whole length as prefix leaves nothing attached, so the value comes from
            // the next argument.
            depfile = value(a.size());
        } else if (!a.empty() && a[0] != '-' && script.empty()) {
            script = a;
        } else {
            return usage();
        }
    }
    // Also catches a trailing -o with no value, which left output empty.
    if (script.empty() || output.empty()) return usage();

    w16::rc::CompileResult result = w16::rc::compileScript(script, options);
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 1;
    }
    // Without a slash, find_last_of gives npos and npos + 1 wraps to 0, which keeps the whole
    // name.
    std::string name = script.substr(script.find_last_of('/') + 1);
    if (!writeFile(output, w16::rc::generateSource(result.resources, name))) return 1;
    if (!depfile.empty()) {
        // Reached only once the output is in place. The rule names the output, then one dependency
        // per continued line.
        std::string deps = escapeDepPath(output) + ":";
        for (const std::string& f : result.dependencies)
            deps += " \\\n  " + escapeDepPath(f);
        deps += "\n";
        if (!writeFile(depfile, deps)) return 1;
    }
    return 0;
}
