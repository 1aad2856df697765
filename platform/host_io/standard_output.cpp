/*
 * Turns output lost at the final flush or close into a tool's exit status, and leaves stdout
 * closed, so nothing can be printed there afterwards.
 */
#include "host_io/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace w16::host {

int finishStandardOutput(const char* tool, int status, int failureStatus) {
    // Cleared so that a stale errno is not reported when only ferror shows a failure.
    errno = 0;
    bool ok = std::fflush(stdout) == 0 && !std::ferror(stdout);
    int error = errno;
    if (std::fclose(stdout) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) return status;
    std::fprintf(stderr, "%s: write error: %s\n", tool,
                 error ? std::strerror(error) : "output failed");
    return failureStatus;
}

} // namespace w16::host
