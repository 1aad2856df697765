/*
 * Reads a file's icons by looking at its first bytes and choosing a route: ELF files go through
 * the section reader, which pulls only the ranges it needs, while .ICO files are read whole. Both
 * use one HostFile, whose descriptor stays open until readFileIcons returns.
 */
#include "services/shell/file_icons.h"

#include "services/shell/elf_sections.h"
#include "services/shell/ico_image.h"
#include "services/shell/icon_section.h"

#include "host_io/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace w16 {

namespace {

// An open file descriptor, closed on scope exit.
class HostFile {
  public:
    explicit HostFile(const std::string& path)
        : m_fd(host::openRegularFile(path, O_RDONLY).fd.release()) {}
    ~HostFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same descriptor twice.
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    // The size of a regular file; -1 for anything else.
    long long regularSize() const {
        struct stat st {};
        if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
        return st.st_size;
    }
    // Loops because pread may return fewer bytes than asked; an error or end of file before out is
    // full gives false. An empty out succeeds without a read.
    bool readAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
        std::size_t done = 0;
        while (done < out.size()) {
            ssize_t n = ::pread(m_fd, out.data() + done, out.size() - done,
                                static_cast<off_t>(offset + done));
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

  private:
    int m_fd;
};

FileIcons fromElf(const HostFile& file, std::uint64_t size) {
    ElfSection section = readElfSection(
        size, [&](std::uint64_t at, std::span<std::uint8_t> out) { return file.readAt(at, out); },
        kIconSectionName, kMaxIconSourceFile);
    // A program without the icon section is still a Program, with zero icons, whereas a malformed
    // one becomes NotIconFile.
    if (section.status == ElfStatus::NoSection) return {IconFileKind::Program, {}};
    if (section.status != ElfStatus::Found) return {IconFileKind::NotIconFile, {}};
    auto groups = iconSectionGroups(section.bytes);
    if (!groups) return {IconFileKind::NotIconFile, {}};
    FileIcons out{IconFileKind::Program, {}};
    // Copies each group into its own vector, as the section bytes are freed on return.
    for (auto group : *groups)
        out.icons.emplace_back(group.begin(), group.end());
    return out;
}

} // namespace

FileIcons readFileIcons(const std::string& hostPath) {
    HostFile file(hostPath);
    long long size = file.regularSize();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxIconSourceFile) return {};
    // A shorter file gives a shorter head, 3 bytes for a 3-byte file, hence the size test before
    // the magic is compared.
    std::vector<std::uint8_t> head(std::min<std::size_t>(6, static_cast<std::size_t>(size)));
    if (!file.readAt(0, head)) return {};
    if (head.size() >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
        return fromElf(file, static_cast<std::uint64_t>(size));
    // An .ICO file has a tighter limit than an ELF file, 1 MiB against 64 MiB, because all of it
    // is loaded below.
    if (!looksLikeIcoFile(head) || static_cast<std::size_t>(size) > kMaxIcoFile)
        return {IconFileKind::NotIconFile, {}};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!file.readAt(0, bytes)) return {};
    return {IconFileKind::IcoFile, {std::move(bytes)}};
}

} // namespace w16
