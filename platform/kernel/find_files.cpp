// _dos_findfirst / _dos_findnext: directory searches with DOS wildcards and attributes.
//
// The matching entries are collected when the search starts; find_t's reserved bytes carry
// the search's number. DOS had no call to end a search, so only the most recent searches
// are kept, and a finished one is dropped at once.
#include "kernel/dos_error.h"
#include "kernel/dos_paths.h"
#include "kernel/drives.h"
#include "kernel/host_file.h"
#include "kernel/instance.h"
#include <w16/kernel.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace w16;

// Upper bound on the searches one instance keeps at a time; starting another beyond it discards
// the oldest.
constexpr std::size_t kMaxSearches = 32;
constexpr char kMagic[4] = {'W', '1', '6', 'F'};

struct Found {
    std::string name;
    unsigned attrib;
    WORD time, date;
    long size;
};

// entries does not change once the search is stored, so files created or deleted later do not
// disturb it. next indexes the entry to hand out next; a stored search has next < entries.size().
struct Search {
    std::uint32_t id;
    std::vector<Found> entries;
    std::size_t next = 0;
};

// State of one Instance, with the oldest search at the front of the queue.
struct Searches {
    std::deque<Search> active;
    std::uint32_t nextId = 1;
};

bool validNameChar(unsigned char c) {
    if (c >= 0x80) return false; // host names are UTF-8; no DOS name holds such bytes
    if (std::isalnum(c)) return true;
    return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// The 8.3 form of a host name, upper case, or nullopt when it has none.
std::optional<std::string> shortName(const std::string& name) {
    // Splitting at the first dot leaves a second one in ext, where validNameChar refuses it:
    // "A.B.C" has no short form. A leading dot gives an empty base, which also drops the "." and
    // ".." that readdir returns.
    std::size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return std::nullopt;
    if (dot != std::string::npos && ext.empty()) return std::nullopt;
    for (unsigned char c : base + ext)
        if (!validNameChar(c)) return std::nullopt;
    return upperDos(name);
}

// A name or pattern in the 11-character form of a directory entry: '*' fills its field with '?'.
std::array<char, 11> fcbForm(const std::string& text) {
    std::array<char, 11> out;
    out.fill(' ');
    std::size_t dot = text.rfind('.');
    // The dots of these two names are no separator, so the whole name goes into the base field.
    if (text == "." || text == "..") dot = std::string::npos;
    std::string base = text.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    auto put = [&](const std::string& part, std::size_t at, std::size_t width) {
        for (std::size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                // The rest of the part is ignored, so "A*B" means the same as "A*".
                std::fill(out.begin() + at + i, out.begin() + at + width, '?');
                return;
            }
            char c = part[i];
            out[at + i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
    };
    put(base, 0, 8);
    put(ext, 8, 3);
    return out;
}

bool matches(const std::array<char, 11>& pattern, const std::string& name) {
    auto form = fcbForm(name);
    // A '?' also accepts a padding blank: "A?.TXT" finds A.TXT, and "*.*" finds names without an
    // extension. A bare "*" leaves the extension field blank and finds only such names.
    for (std::size_t i = 0; i < 11; ++i)
        if (pattern[i] != '?' && pattern[i] != form[i]) return false;
    return true;
}

void fill(find_t* entry, const Search& search) {
    // The caller must ensure next < entries.size() and advance next itself afterwards.
    const Found& f = search.entries[search.next];
    std::memset(entry->reserved, 0, sizeof entry->reserved);
    std::memcpy(entry->reserved, kMagic, sizeof kMagic);
    std::memcpy(entry->reserved + sizeof kMagic, &search.id, sizeof search.id);
    entry->attrib = static_cast<char>(f.attrib);
    entry->wr_time = f.time;
    entry->wr_date = f.date;
    entry->size = f.size;
    std::memset(entry->name, 0, sizeof entry->name);
    // One byte is held back so that the zero fill above leaves the name terminated.
    std::memcpy(entry->name, f.name.data(), std::min(f.name.size(), sizeof entry->name - 1));
}

std::optional<Found> describe(const std::string& dir, const std::string& hostName,
                              const std::string& dosName, unsigned wanted) {
    struct stat st;
    // stat follows symbolic links, so a link is listed as its target and a dangling one is left
    // out.
    if (::stat((dir + "/" + hostName).c_str(), &st) != 0) return std::nullopt;
    Found f{dosName, 0, 0, 0, 0};
    if (S_ISDIR(st.st_mode)) {
        // Directories are the only entries filtered by the requested attributes; a read-only file
        // is returned even when _A_RDONLY was not asked for.
        if (!(wanted & _A_SUBDIR)) return std::nullopt;
        f.attrib = _A_SUBDIR;
    } else if (S_ISREG(st.st_mode)) {
        f.attrib = _A_ARCH;
        f.size = st.st_size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<long>(st.st_size);
    } else {
        return std::nullopt; // devices, sockets and pipes have no DOS entry
    }
    if (isReadOnly(st)) f.attrib |= _A_RDONLY;
    dosDateTime(st, f.date, f.time);
    return f;
}

} // namespace

unsigned _dos_findfirst(LPCSTR pattern, unsigned attributes, find_t* entry) {
    if (!pattern || !entry) return kDosFileNotFound;
    std::string text = pattern;
    std::size_t cut = text.find_last_of("\\/");
    // With no slash, a drive prefix still ends the directory part: "C:*.TXT" splits into "C:" and
    // "*.TXT".
    if (cut == std::string::npos && text.size() >= 2 && text[1] == ':') cut = 1;
    std::string dirPart = cut == std::string::npos ? std::string(".") : text.substr(0, cut + 1);
    // "C:" becomes "C:.", which names the current directory of that drive rather than its root.
    if (dirPart.size() == 2 && dirPart[1] == ':') dirPart += '.';
    std::string namePart = cut == std::string::npos ? text : text.substr(cut + 1);
    if (namePart.empty()) return kDosFileNotFound;

    auto parsed = parseDosPath(dirPart);
    auto dir = resolveDosPath(dirPart);
    struct stat st;
    if (!parsed || !dir || ::stat(dir->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return kDosPathNotFound;
    // Tested after the directory, so a bad path is still reported as such. A request for the
    // volume label alone finds nothing.
    if (attributes == _A_VOLID) return kDosNoMoreFiles;

    Search search;
    auto wanted = fcbForm(namePart);
    // The dot entries need a parsed path with components and a request for subdirectories. They go
    // straight into search.entries, ahead of the sorted names.
    if (!parsed->components.empty() && (attributes & _A_SUBDIR)) {
        for (const char* dots : {".", ".."})
            if (matches(wanted, dots))
                if (auto f = describe(*dir, dots, dots, attributes)) search.entries.push_back(*f);
    }
    std::vector<Found> found;
    if (DIR* d = ::opendir(dir->c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            auto dos = shortName(name);
            if (!dos || !matches(wanted, *dos)) continue;
            if (auto f = describe(*dir, name, *dos, attributes)) found.push_back(*f);
        }
        ::closedir(d);
    }
    // readdir gives no fixed order. Sorting makes the listing alphabetical and brings equal names
    // together, which std::unique needs.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.name < b.name; });
    // Two host names that differ only in case show as one DOS name.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Found& a, const Found& b) { return a.name == b.name; }),
                found.end());
    search.entries.insert(search.entries.end(), found.begin(), found.end());
    if (search.entries.empty()) return kDosFileNotFound;

    auto& searches = Instance::the<Searches>();
    search.id = searches.nextId++;
    // Must precede the move below, since it reads the entries and the id from search.
    fill(entry, search);
    ++search.next;
    // A single match is not stored: its id is then unknown to _dos_findnext, which reports no more
    // files.
    if (search.next < search.entries.size()) {
        if (searches.active.size() >= kMaxSearches) searches.active.pop_front();
        searches.active.push_back(std::move(search));
    }
    return kDosOk;
}

unsigned _dos_findnext(find_t* entry) {
    // The magic bytes reject a find_t that _dos_findfirst did not fill.
    if (!entry || std::memcmp(entry->reserved, kMagic, sizeof kMagic) != 0) return kDosNoMoreFiles;
    std::uint32_t id;
    std::memcpy(&id, entry->reserved + sizeof kMagic, sizeof id);
    auto& searches = Instance::the<Searches>();
    auto it = std::find_if(searches.active.begin(), searches.active.end(),
                           [id](const Search& s) { return s.id == id; });
    // Reached by searches that are finished as well as by those pushed out by newer ones.
    if (it == searches.active.end()) return kDosNoMoreFiles;
    fill(entry, *it);
    // The last entry is still returned with success; the call after it finds no search and ends
    // the caller's loop.
    if (++it->next >= it->entries.size()) searches.active.erase(it);
    return kDosOk;
}
