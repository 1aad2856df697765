// The reader the rate data loader reads through: open by name, read bytes, read lines.
//
// The loader sees only this interface, so where the bytes come from (the platform's
// file layer, or memory in tests and tools) never touches it.
#pragma once

#include <cstddef>
#include <memory>

class CRateFile {
  public:
    virtual ~CRateFile() = default;
    // Reads up to `bytes` bytes; returns how many were read (fewer at the end of the file).
    virtual std::size_t Read(void* buffer, std::size_t bytes) = 0;
    // Reads a line as C's fgets does: at most size - 1 characters, up to and including
    // a line feed, always terminated. Returns the length of the text stored, as strlen
    // gives it (a NUL read from the file ends it), or -1 at the end of the file when
    // nothing was read.
    virtual int ReadLine(char* buffer, int size) = 0;
    // The same line, but `line` is set to its text, which may be left where the reader holds
    // it rather than copied to `buffer`; it stays valid until the next read.
    virtual int ReadLineInPlace(char* buffer, int size, const char*& line) {
        line = buffer;
        return ReadLine(buffer, size);
    }
};

// Opens a file for binary reading by its DOS path through the platform's file layer:
// found without regard to case, a bare name in the current directory. Null when it
// cannot be opened.
std::unique_ptr<CRateFile> OpenRateFile(const char* name);

// A reader over bytes in memory (tests, fuzzing, tools that already hold the file, and
// the factoid text once read whole). The bytes are not copied: they must outlive it.
std::unique_ptr<CRateFile> OpenRateBytes(const void* bytes, std::size_t size);
