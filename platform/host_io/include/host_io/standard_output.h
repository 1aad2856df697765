// The end of a tool that prints its results: what it printed reaches its destination
// (a full disk or a closed pipe shows only when the buffer is flushed and closed).
#pragma once

namespace w16::host {

// Flushes and closes standard output; on failure prints "tool: write error: reason" on
// standard error and returns failureStatus, otherwise returns status.
int finishStandardOutput(const char* tool, int status, int failureStatus);

} // namespace w16::host
