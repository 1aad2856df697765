// W16FILE: C's buffered streams over DOS paths.
//
// One buffer serves reading and writing; switching direction first flushes pending output
// or gives back unread input. Streams are registered with the instance, so a pointer that
// is not an open stream fails cleanly, and streams left open at the end are closed (and
// their replacements committed) as the C run-time did at exit.
#include "host_io/regular_file.h"
#include "kernel/atomic_file.h"
#include "kernel/dos_paths.h"
#include "kernel/host_file.h"
#include "kernel/instance.h"
#include <w16/kernel.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct W16FILE {
    enum class Direction { Idle, Reading, Writing };

    w16::UniqueFd file;
    std::optional<w16::ReplacementFile> replacement;
    bool canRead = false;
    bool canWrite = false;
    bool eof = false;
    bool error = false;
    bool writeFailed = false; // bytes were lost: a replacement must not be committed
    Direction direction = Direction::Idle;
    // Most files the suite reads arrive in one read; not cleared, as only bytes read are used.
    static constexpr std::size_t kBufferBytes = 32768;
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kBufferBytes);
    std::size_t pos = 0; // reading: next unread byte
    std::size_t len = 0; // reading: bytes in the buffer; writing: bytes pending

    int fd() const { return replacement ? replacement->fd() : file.get(); }

    bool writeRaw(const void* data, std::size_t size) {
        bool ok = replacement ? replacement->write(data, size) : w16::WriteAll(fd(), data, size);
        if (!ok) error = writeFailed = true;
        return ok;
    }

    // Writes out pending bytes; false when they could not be written.
    bool flush() {
        if (direction == Direction::Writing && len > 0) {
            bool ok = writeRaw(buffer.get(), len);
            len = 0;
            if (!ok) {
                writeFailed = true;
                return false;
            }
        }
        if (direction == Direction::Reading && pos < len) {
            // Give unread input back so the host position matches ours.
            ::lseek(fd(), -static_cast<off_t>(len - pos), SEEK_CUR);
        }
        pos = len = 0;
        direction = Direction::Idle;
        return true;
    }

    bool startReading() {
        if (!canRead) {
            error = true;
            return false;
        }
        // Pending output has to go out first, since fill() reuses the same buffer and would
        // overwrite it.
        if (direction == Direction::Writing && !flush()) return false;
        direction = Direction::Reading;
        return true;
    }

    bool startWriting() {
        if (!canWrite) {
            error = true;
            return false;
        }
        if (direction == Direction::Reading) flush();
        direction = Direction::Writing;
        return true;
    }

    // Refills an empty read buffer; false at the end of the file or on error.
    bool fill() {
        pos = len = 0;
        for (;;) {
            ssize_t n = ::read(fd(), buffer.get(), kBufferBytes);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = true;
            if (n == 0) eof = true;
            if (n <= 0) return false;
            len = static_cast<std::size_t>(n);
            return true;
        }
    }

    int getc() {
        if (!startReading()) return -1;
        if (pos == len && !fill()) return -1;
        // Through unsigned char, byte 0xFF comes back as 255 and stays distinct from the -1 of a
        // failure.
        return static_cast<unsigned char>(buffer[pos++]);
    }

    bool put(const char* data, std::size_t size) {
        if (!startWriting()) return false;
        if (len + size > kBufferBytes) {
            if (!flush()) return false;
            direction = Direction::Writing;
            if (size >= kBufferBytes) return writeRaw(data, size);
        }
        std::memcpy(buffer.get() + len, data, size);
        len += size;
        return true;
    }

    bool close() {
        // A replacement is committed only if this last flush and the writes before it succeeded,
        // so output with missing bytes does not take the target's place.
        bool ok = flush() && !writeFailed;
        if (replacement && ok) ok = replacement->commit();
        // reset() stands left of && so that it runs even when ok is already false.
        ok = file.reset() && ok;
        return ok;
    }
};

namespace {

struct OpenStreams {
    std::unordered_map<W16FILE*, std::unique_ptr<W16FILE>> live;
    ~OpenStreams() {
        for (auto& [raw, stream] : live)
            stream->close();
    }
};

// Looks the pointer up by address without dereferencing it, so a closed or made-up one yields
// nullptr. The public functions rely on this before they touch a stream.
W16FILE* live(W16FILE* stream) {
    w16::Instance* instance = w16::Instance::current();
    if (!instance || !stream) return nullptr;
    auto& streams = instance->state<OpenStreams>();
    return streams.live.count(stream) ? stream : nullptr;
}

struct ModeFlags {
    char kind = 0; // 'r', 'w' or 'a'
    bool update = false;
};

std::optional<ModeFlags> parseMode(const char* mode) {
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return std::nullopt;
    ModeFlags flags{mode[0], false};
    for (const char* p = mode + 1; *p; ++p) {
        if (*p == '+')
            flags.update = true;
        else if (*p != 'b' && *p != 't')
            return std::nullopt;
    }
    return flags;
}

// Opens the stream on a host path; `error` is the errno of a failed open of an existing
// path's name (ENOENT when nothing is there), 0 when the file was refused for what it is.
std::unique_ptr<W16FILE> openStream(const std::string& host, ModeFlags mode, int& error) {
    error = 0;
    auto stream = std::make_unique<W16FILE>();
    stream->canRead = mode.kind == 'r' || mode.update;
    stream->canWrite = mode.kind != 'r' || mode.update;
    if (mode.kind == 'w') {
        struct stat st;
        if (::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
        auto replacement = w16::ReplacementFile::Create(host, nullptr);
        if (!replacement) return nullptr;
        stream->replacement.emplace(std::move(*replacement));
        return stream;
    }
    // A stream that only reads is refused anything but a regular file by the open itself.
    if (stream->canWrite) {
        struct stat st;
        bool exists = ::stat(host.c_str(), &st) == 0;
        if (exists && (!S_ISREG(st.st_mode) || w16::isReadOnly(st))) return nullptr;
    }
    int flags = stream->canRead && stream->canWrite ? O_RDWR
                : stream->canWrite                  ? O_WRONLY
                                                    : O_RDONLY;
    if (mode.kind == 'a') flags |= O_CREAT | O_APPEND;
    w16::host::OpenedFile opened = w16::host::openRegularFile(host, flags, w16::newFileMode(host));
    if (!opened) {
        if (opened.error != w16::host::kNotRegularFile) error = opened.error;
        return nullptr;
    }
    stream->file = std::move(opened.fd);
    return stream;
}

// Opens the stream on the host file a DOS path names. A read ('r', 'r+') creates nothing, so
// it tries the path as spelled first and resolves it without regard to case only when that
// names nothing: one host lookup when the case is right.
std::unique_ptr<W16FILE> openDosStream(LPCSTR dosPath, ModeFlags mode) {
    int error = 0;
    std::optional<std::string> spelled;
    if (mode.kind == 'r') {
        spelled = w16::spelledDosPath(dosPath);
        if (!spelled) return nullptr;
        auto stream = openStream(*spelled, mode, error);
        if (stream || (error != ENOENT && error != ENOTDIR)) return stream;
    }
    auto host = w16::resolveDosPath(dosPath);
    if (!host || (spelled && *host == *spelled)) return nullptr;
    return openStream(*host, mode, error);
}

} // namespace

W16FILE* w16_fopen(LPCSTR dosPath, LPCSTR mode) {
    auto flags = parseMode(mode);
    if (!dosPath || !flags) return nullptr;
    auto stream = openDosStream(dosPath, *flags);
    if (!stream) return nullptr;
    W16FILE* raw = stream.get();
    w16::Instance::the<OpenStreams>().live.emplace(raw, std::move(stream));
    return raw;
}

size_t w16_fread(void* buffer, size_t size, size_t count, W16FILE* stream) {
    if (!live(stream) || !buffer || size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) return 0;
    if (!stream->startReading()) return 0;
    char* out = static_cast<char*>(buffer);
    std::size_t want = size * count, got = 0;
    while (got < want) {
        if (stream->pos == stream->len) {
            // Large reads go straight to the caller's buffer.
            if (want - got >= W16FILE::kBufferBytes) {
                ssize_t n = ::read(stream->fd(), out + got, want - got);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) stream->error = true;
                if (n == 0) stream->eof = true;
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
                continue;
            }
            if (!stream->fill()) break;
        }
        std::size_t n = std::min(want - got, stream->len - stream->pos);
        std::memcpy(out + got, stream->buffer.get() + stream->pos, n);
        stream->pos += n;
        got += n;
    }
    return got / size;
}

size_t w16_fwrite(const void* buffer, size_t size, size_t count, W16FILE* stream) {
    if (!live(stream) || !buffer || size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) return 0;
    return stream->put(static_cast<const char*>(buffer), size * count) ? count : 0;
}

char* w16_fgets(char* buffer, int n, W16FILE* stream) {
    if (!live(stream) || !buffer || n <= 0) return nullptr;
    int i = 0;
    // A run of the buffer at a time, up to and including a line feed.
    while (i < n - 1) {
        if (!stream->startReading()) break;
        if (stream->pos == stream->len && !stream->fill()) break;
        std::size_t room =
            std::min<std::size_t>(static_cast<std::size_t>(n - 1 - i), stream->len - stream->pos);
        const char* start = stream->buffer.get() + stream->pos;
        const void* newline = std::memchr(start, '\n', room);
        std::size_t take =
            newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1
                    : room;
        std::memcpy(buffer + i, start, take);
        i += static_cast<int>(take);
        stream->pos += take;
        if (newline) break;
    }
    if (stream->error || (i == 0 && n > 1)) return nullptr;
    buffer[i] = '\0';
    return buffer;
}

int w16_fgetc(W16FILE* stream) {
    return live(stream) ? stream->getc() : -1;
}

int w16_fputc(int c, W16FILE* stream) {
    char byte = static_cast<char>(c);
    if (!live(stream) || !stream->put(&byte, 1)) return -1;
    return static_cast<unsigned char>(byte);
}

int w16_fputs(LPCSTR text, W16FILE* stream) {
    if (!live(stream) || !text) return -1;
    return stream->put(text, std::strlen(text)) ? 0 : -1;
}

int w16_vfprintf(W16FILE* stream, LPCSTR format, va_list args) {
    if (!live(stream) || !format) return -1;
    char small[512];
    va_list copy;
    // The first vsnprintf() uses up its va_list, so it gets a copy and args stays fresh for the
    // second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return -1;
    // n excludes the terminator: 511 characters fit in small, 512 need a heap buffer of 513.
    if (static_cast<std::size_t>(n) < sizeof small) return stream->put(small, n) ? n : -1;
    std::vector<char> large(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(large.data(), large.size(), format, args);
    return stream->put(large.data(), static_cast<std::size_t>(n)) ? n : -1;
}

int w16_fprintf(W16FILE* stream, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = w16_vfprintf(stream, format, args);
    va_end(args);
    return n;
}

int w16_feof(W16FILE* stream) {
    return live(stream) && stream->eof ? 1 : 0;
}

int w16_ferror(W16FILE* stream) {
    return live(stream) && stream->error ? 1 : 0;
}

int w16_fflush(W16FILE* stream) {
    if (!live(stream)) return -1;
    if (stream->direction != W16FILE::Direction::Writing) return 0;
    return stream->flush() ? 0 : -1;
}

int w16_fseek(W16FILE* stream, long offset, int origin) {
    if (!live(stream) || origin < 0 || origin > 2) return -1;
    if (stream->direction == W16FILE::Direction::Writing) {
        if (!stream->flush()) return -1;
    } else if (stream->direction == W16FILE::Direction::Reading) {
        // The host is ahead by the unread bytes. With 100 read and 30 used, a seek of +5 becomes
        // -65, which lands on 35.
        if (origin == SEEK_CUR) offset -= static_cast<long>(stream->len - stream->pos);
        stream->pos = stream->len = 0; // unread input is dropped, not given back
    }
    stream->direction = W16FILE::Direction::Idle;
    if (::lseek(stream->fd(), offset, origin) < 0) return -1;
    stream->eof = false;
    return 0;
}

long w16_ftell(W16FILE* stream) {
    if (!live(stream)) return -1;
    off_t at = ::lseek(stream->fd(), 0, SEEK_CUR);
    if (at < 0) return -1;
    if (stream->direction == W16FILE::Direction::Reading)
        at -= static_cast<off_t>(stream->len - stream->pos);
    if (stream->direction == W16FILE::Direction::Writing) at += static_cast<off_t>(stream->len);
    return at > LONG_MAX ? -1 : static_cast<long>(at);
}

int w16_fclose(W16FILE* stream) {
    if (!live(stream)) return -1;
    auto& streams = w16::Instance::current()->state<OpenStreams>();
    // Taken out of the registry before closing, so the pointer is dead even when close() fails;
    // node frees the stream on return.
    auto node = streams.live.extract(stream);
    return node.mapped()->close() ? 0 : -1;
}
