// lzcompress IN OUT   compresses IN to OUT in the SZDD form
// lzcompress -r IN    writes IN's compressed name beside it (VANT.EXE -> VANT.EX_)
#include "host_io.h"
#include "services/lz/compressed_name.h"
#include "services/lz/szdd_encoder.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

using namespace w16;
using namespace w16::lztool;

namespace {
const char* const kTool = "lzcompress";

int usage() {
    std::fprintf(stderr, "usage: %s IN OUT\n       %s -r IN\n", kTool, kTool);
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    std::string in, out;
    if (argc == 3 && std::strcmp(argv[1], "-r") == 0) {
        in = argv[2];
        out = compressedNameOf(in).name;
        // An unchanged name would make the output replace its own input.
        if (out == in) return fail(kTool, in, "already has a compressed name");
    } else if (argc == 3 && argv[1][0] != '-') {
        in = argv[1];
        out = argv[2];
    } else {
        return usage();
    }

    InputFile input(in);
    if (!input.ok()) return fail(kTool, in, input.error());
    // The length is passed on as 32 bits, so 4294967295 bytes is the largest input accepted; the
    // cast below relies on this check.
    if (input.size() > std::numeric_limits<std::uint32_t>::max())
        return fail(kTool, in, "too large for the compressed form (4 GB or more)");
    // Created only after the input has passed its checks, so a bad input never gets as far as a
    // temporary file.
    AtomicOutput output(out, input.mode());
    if (!output.ok()) return fail(kTool, out, output.error());

    FdSource source(input.fd());
    FdSink sink(output.fd());
    LzError e = compressSzdd(source, static_cast<std::uint32_t>(input.size()),
                             missingCharFor(in, out), sink);
    // A write failure is blamed on the output file and the other errors on the input. Each return
    // before commit() destroys the output uncommitted, which leaves an existing OUT as it was.
    if (e == LzError::Write) return fail(kTool, out, "write failed");
    if (e == LzError::GlobalAlloc) return fail(kTool, in, describe(e));
    if (e != LzError::None)
        return fail(kTool, in, "read failed or the file changed while it was read");
    if (!output.commit()) return fail(kTool, out, output.error());
    return 0;
}
