// The open files behind HFILE values.
//
// HFILEs are small numbers from 5 up, as DOS handed them out; each names a host file
// descriptor owned here. A number that is not open, or was closed, is simply not found.
#pragma once

#include "host_io/unique_fd.h"

#include <w16/types.h>

namespace w16 {

// Takes ownership of fd; HFILE_ERROR when the table is full.
HFILE addOpenFile(UniqueFd fd);
// The host descriptor of an open HFILE, or -1.
int openFileDescriptor(HFILE file);
// Closes the file; false when it was not open.
bool closeOpenFile(HFILE file);

} // namespace w16
