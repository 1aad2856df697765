// DOS error codes, as the platform's file calls report them.
#pragma once

namespace w16 {

enum DosError : unsigned {
    kDosOk = 0,
    kDosFileNotFound = 2,
    kDosPathNotFound = 3,
    kDosTooManyOpenFiles = 4,
    kDosAccessDenied = 5,
    kDosInvalidHandle = 6,
    kDosInvalidDrive = 15,
    kDosNoMoreFiles = 18,
    kDosGeneralFailure = 31,
    kDosDiskFull = 39,
    kDosFileExists = 80,
};

// The DOS code for a host errno value.
unsigned dosErrorFromErrno(int error);

} // namespace w16
