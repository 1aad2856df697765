// lzexpand IN OUT: writes IN in expanded form to OUT (a file that is not compressed is copied).
#include "host_io.h"
#include "services/lz/szdd_expand.h"

#include <cstdio>
#include <string>

using namespace w16;
using namespace w16::lztool;

int main(int argc, char** argv) {
    const char* tool = "lzexpand";
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN OUT\n", tool);
        return 2;
    }
    std::string in = argv[1], out = argv[2];
    InputFile input(in);
    if (!input.ok()) return fail(tool, in, input.error());
    AtomicOutput output(out, input.mode());
    if (!output.ok()) return fail(tool, out, output.error());

    FdSource source(input.fd());
    FdSink sink(output.fd());
    ExpandResult r = expandToSink(source, sink);
    if (r.error == LzError::Write) return fail(tool, out, "write failed");
    if (r.error != LzError::None) return fail(tool, in, describe(r.error));
    if (!output.commit()) return fail(tool, out, output.error());
    return 0;
}
