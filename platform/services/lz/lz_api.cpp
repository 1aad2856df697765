// The LZ* calls: thin wrappers over the handle table and the SZDD expander.
#include "kernel/dos_error.h"
#include "services/lz/compressed_name.h"
#include "services/lz/hfile_stream.h"
#include "services/lz/lz_handles.h"
#include "services/lz/szdd_format.h"

#include <w16/kernel.h>
#include <w16/lzexpand.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

using namespace w16;

namespace {

// A plain source fills at most half of this per pass, since HfileSource stops at 32768 bytes.
constexpr std::size_t kCopyBuffer = 64 * 1024;
// The styles that LZOpenFile hands straight to OpenFile, with no search for a compressed name and
// no LZ handle.
constexpr UINT kOpenStyleMask =
    OF_WRITE | OF_READWRITE | OF_PARSE | OF_DELETE | OF_CREATE | OF_EXIST;

// Reads the first bytes of a file from its start: at most a header's worth. -1 on error.
int readHead(HFILE file, std::array<std::uint8_t, szdd::kHeaderSize>& head) {
    if (_llseek(file, 0, 0) == HFILE_ERROR) return -1;
    std::size_t got = 0;
    // A read may return less than asked, so it repeats until the header is full or the file ends.
    // A short file gives a smaller count, not an error.
    while (got < head.size()) {
        UINT n = _lread(file, head.data() + got, static_cast<UINT>(head.size() - got));
        if (n == static_cast<UINT>(HFILE_ERROR)) return -1;
        if (n == 0) break;
        got += n;
    }
    return static_cast<int>(got);
}

// The expanded bytes of either kind of handle; count or an LZERROR code.
int readAny(HFILE file, std::uint8_t* buffer, std::size_t count) {
    if (LzFile* lz = lzState().find(file)) {
        SzddDecoder::Result r = lz->decoder.read(std::span(buffer, count));
        // Bytes win over an error that comes with them; the code is returned only by a call that
        // yields no bytes. Callers take 0 as the end, so toCode has to map None to 0.
        if (r.count) return static_cast<int>(r.count);
        return toCode(r.error);
    }
    if (!isOpenFile(file)) return LZERROR_BADINHANDLE;
    std::ptrdiff_t n = HfileSource(file).read(std::span(buffer, count));
    return n < 0 ? LZERROR_READ : static_cast<int>(n);
}

// Copies from the source's current position to its end, without rewinding either handle. The
// buffer must not be empty: a read of no bytes looks like the end, and the copy would report
// success with nothing written.
LONG copyWith(HFILE source, HFILE dest, std::vector<std::uint8_t>& buffer) {
    if (!lzState().find(source) && !isOpenFile(source)) return LZERROR_BADINHANDLE;
    // The destination must be a plain file. The LZ test comes first so that such a handle is not
    // passed to the kernel's seek.
    if (LzState::isLzHandle(dest) || !isOpenFile(dest)) return LZERROR_BADOUTHANDLE;
    HfileSink sink(dest);
    std::int64_t total = 0;
    for (;;) {
        int n = readAny(source, buffer.data(), buffer.size());
        if (n < 0) return n;
        if (n == 0) break;
        if (!sink.write(std::span(buffer.data(), static_cast<std::size_t>(n))))
            return LZERROR_WRITE;
        total += n;
    }
    // The total is kept in 64 bits and only the returned count is capped; the bytes past the cap
    // have been written all the same.
    return static_cast<LONG>(std::min<std::int64_t>(total, LONG_MAX));
}

} // namespace

// A filled copyBuffer is also the sign by which CopyLZFile knows it may use the shared buffer.
// Calling this again keeps the same size and does no harm.
INT LZStart() {
    try {
        lzState().copyBuffer.resize(kCopyBuffer);
    } catch (const std::bad_alloc&) {
        return LZERROR_GLOBALLOC;
    }
    return 1;
}

// Emptying the buffer sends CopyLZFile back to a buffer of its own. Open LZ handles are not
// touched.
void LZDone() {
    auto& buffer = lzState().copyBuffer;
    buffer.clear();
    buffer.shrink_to_fit();
}

// A compressed file yields a new LZ handle, and a plain one yields the same handle, so callers can
// use either with the other calls. On failure the source stays open and remains the caller's to
// close.
HFILE LZInit(HFILE source) {
    if (LzState::isLzHandle(source) || !isOpenFile(source)) return LZERROR_BADINHANDLE;
    std::array<std::uint8_t, szdd::kHeaderSize> head{};
    int got = readHead(source, head);
    if (got < 0) return LZERROR_READ;
    std::span<const std::uint8_t> seen(head.data(), static_cast<std::size_t>(got));
    // Reading the head moved the file, so a plain file is rewound before it is handed back.
    if (!szdd::hasMagic(seen)) return _llseek(source, 0, 0) == HFILE_ERROR ? LZERROR_READ : source;
    szdd::Header header;
    if (LzError e = szdd::parseHeader(seen, header); e != LzError::None) return toCode(e);
    try {
        HFILE h = lzState().add(std::make_unique<LzFile>(source, header));
        return h < 0 ? LZERROR_GLOBALLOC : h;
    } catch (const std::bad_alloc&) {
        return LZERROR_GLOBALLOC;
    }
}

HFILE LZOpenFile(LPCSTR fileName, OFSTRUCT* reOpen, UINT style) {
    if (!fileName) return LZERROR_BADINHANDLE;
    OFSTRUCT local{};
    OFSTRUCT* of = reOpen ? reOpen : &local;
    // Even a compressed file opened with one of these styles gives its raw bytes.
    if (style & kOpenStyleMask) {
        HFILE h = OpenFile(fileName, of, style);
        return h == HFILE_ERROR ? LZERROR_BADINHANDLE : h;
    }
    HFILE h = OpenFile(fileName, of, style);
    // Only a missing file leads to the second name, so asking for "VANT.EXE" may open "VANT.EX_".
    // Other failures, such as denied access, stand as they are.
    if (h == HFILE_ERROR && of->nErrCode == kDosFileNotFound) {
        try {
            std::string packed = compressedNameOf(fileName).name;
            h = OpenFile(packed.c_str(), of, style);
        } catch (const std::bad_alloc&) {
            return LZERROR_GLOBALLOC;
        }
    }
    if (h == HFILE_ERROR) return LZERROR_BADINHANDLE;
    HFILE lz = LZInit(h);
    // LZInit does not close the file when it fails, so the handle would leak here. On success
    // LZClose takes care of it.
    if (lz < 0) _lclose(h);
    return lz;
}

INT LZRead(HFILE file, LPSTR buffer, INT count) {
    if (count < 0 || (!buffer && count > 0)) return LZERROR_BADVALUE;
    if (!lzState().find(file) && !isOpenFile(file)) return LZERROR_BADINHANDLE;
    auto* out = reinterpret_cast<std::uint8_t*>(buffer);
    INT total = 0;
    // One readAny may give less than asked: 40000 bytes of a plain file take a read of 32768 and
    // one of 7232.
    while (total < count) {
        int n = readAny(file, out + total, static_cast<std::size_t>(count - total));
        // Bytes already in the buffer are reported first, and the error is dropped from this
        // call's result.
        if (n < 0) return total ? total : n;
        if (n == 0) break;
        total += n;
    }
    return total;
}

// For an LZ handle offsets count expanded bytes, so moving forward means decoding and discarding.
// Plain handles go to the kernel's seek.
LONG LZSeek(HFILE file, LONG offset, INT origin) {
    LzFile* lz = lzState().find(file);
    if (!lz) {
        if (LzState::isLzHandle(file) || !isOpenFile(file)) return LZERROR_BADINHANDLE;
        if (origin < 0 || origin > 2) return LZERROR_BADVALUE;
        LONG pos = _llseek(file, offset, origin);
        return pos == HFILE_ERROR ? LZERROR_BADVALUE : pos;
    }
    // An origin other than 0, 1 or 2 gives -1, which no real base can be.
    std::int64_t base = origin == 0   ? 0
                        : origin == 1 ? lz->decoder.position()
                        : origin == 2 ? lz->decoder.length()
                                      : -1;
    if (base < 0) return LZERROR_BADVALUE;
    // Added in 64 bits, so a large offset cannot wrap round into the valid range. A target equal
    // to the length is allowed and stands at the end.
    std::int64_t target = base + offset;
    if (target < 0 || target > lz->decoder.length() || target > LONG_MAX) return LZERROR_BADVALUE;
    if (target < lz->decoder.position()) {
        // Backwards means expanding again from the first byte.
        if (_llseek(lz->source.file(), static_cast<LONG>(szdd::kHeaderSize), 0) == HFILE_ERROR)
            return LZERROR_READ;
        // The file must already stand just past the header, because the restarted decoder reads on
        // from there.
        lz->decoder.restart();
    }
    // After a restart the position is 0, so going from 1000 back to 300 skips 300 bytes, while
    // going from 300 on to 1000 skips 700.
    SzddDecoder::Result r =
        lz->decoder.skip(static_cast<std::uint64_t>(target - lz->decoder.position()));
    if (r.error != LzError::None) return toCode(r.error);
    return static_cast<LONG>(lz->decoder.position());
}

LONG LZCopy(HFILE source, HFILE dest) {
    try {
        // A buffer for this call alone, so LZCopy works without LZStart.
        std::vector<std::uint8_t> buffer(kCopyBuffer);
        return copyWith(source, dest, buffer);
    } catch (const std::bad_alloc&) {
        return LZERROR_GLOBALLOC;
    }
}

LONG CopyLZFile(HFILE source, HFILE dest) {
    auto& shared = lzState().copyBuffer;
    if (shared.empty()) return LZCopy(source, dest);
    return copyWith(source, dest, shared);
}

void LZClose(HFILE file) {
    if (LzState::isLzHandle(file)) {
        // Taking the entry out of the table passes its ownership here, so closing the same handle
        // again finds nothing. The decoder is freed once the file beneath it is closed.
        if (std::unique_ptr<LzFile> lz = lzState().take(file)) _lclose(lz->source.file());
        return;
    }
    if (file >= 0) _lclose(file);
}

namespace {
INT expandedName(LPCSTR source, LPSTR buffer) {
    // The length is bounded before anything is copied. expandedNameOf replaces or removes
    // characters but adds none, so a buffer of OFS_MAXPATHNAME bytes holds the result with its
    // NUL.
    std::size_t len = strnlen(source, OFS_MAXPATHNAME);
    if (len >= static_cast<std::size_t>(OFS_MAXPATHNAME)) return LZERROR_BADVALUE;
    OFSTRUCT of{};
    HFILE file = OpenFile(source, &of, OF_READ);
    if (file == HFILE_ERROR) return LZERROR_BADINHANDLE;
    std::array<std::uint8_t, szdd::kHeaderSize> head{};
    int got = readHead(file, head);
    // Closed before the result is examined, so the error return below leaves no handle open.
    _lclose(file);
    if (got < 0) return LZERROR_BADINHANDLE;
    std::span<const std::uint8_t> seen(head.data(), static_cast<std::size_t>(got));
    szdd::Header header;
    std::string name(source, len);
    // A file without a valid header keeps the name it was given, even if that ends in '_'.
    if (szdd::hasMagic(seen) && szdd::parseHeader(seen, header) == LzError::None)
        name = expandedNameOf(name, header.missingChar);
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return TRUE;
}
} // namespace

INT GetExpandedName(LPCSTR source, LPSTR buffer) {
    if (!source || !buffer) return LZERROR_BADVALUE;
    // The string work can run out of memory, and the exception must become a code before it
    // reaches the API's caller.
    try {
        return expandedName(source, buffer);
    } catch (const std::bad_alloc&) {
        return LZERROR_GLOBALLOC;
    }
}
