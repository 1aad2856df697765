#include "kernel/dos_paths.h"

#include "kernel/cp1252.h"
#include "kernel/drives.h"
#include "kernel/instance.h"
#include "kernel/settings.h"

#include <w16/kernel.h>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace w16 {

namespace {

// A map that reaches this size is emptied whole before the next entry goes in, which costs only
// fresh lookups.
constexpr std::size_t kMaxRemembered = 256;

struct Listing {
    struct timespec mtime {};
    ino_t inode = 0;
    std::vector<std::string> names; // sorted
};

struct PathCache {
    std::unordered_map<std::string, std::string> directories; // key -> host directory
    std::unordered_map<std::string, Listing> listings;        // host directory -> names
};

bool exists(const std::string& path, struct stat* st = nullptr) {
    struct stat local;
    return ::stat(path.c_str(), st ? st : &local) == 0;
}

std::string join(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

// The pointer leads into the map and holds only until the next call, which may replace the listing
// or clear the map.
const Listing* listingOf(PathCache& cache, const std::string& dir, const struct stat& st) {
    auto it = cache.listings.find(dir);
    if (it != cache.listings.end() && it->second.inode == st.st_ino &&
        it->second.mtime.tv_sec == st.st_mtim.tv_sec &&
        it->second.mtime.tv_nsec == st.st_mtim.tv_nsec)
        return &it->second;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return nullptr;
    Listing listing;
    listing.mtime = st.st_mtim;
    listing.inode = st.st_ino;
    while (dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (name != "." && name != "..") listing.names.emplace_back(name);
    }
    ::closedir(d);
    // readdir gives no fixed order; sorting makes the choice stable, so "readme" finds README
    // before Readme.
    std::sort(listing.names.begin(), listing.names.end());
    if (cache.listings.size() >= kMaxRemembered) cache.listings.clear();
    return &(cache.listings[dir] = std::move(listing));
}

// The host name matching name without regard to case in a directory already stat'ed.
std::optional<std::string> findInListing(PathCache& cache, const std::string& dir,
                                         const struct stat& st, const std::string& name) {
    const Listing* listing = listingOf(cache, dir, st);
    if (!listing) return std::nullopt;
    for (const std::string& entry : listing->names)
        if (::strcasecmp(entry.c_str(), name.c_str()) == 0) return entry;
    return std::nullopt;
}

bool isUtf8(std::string_view s) {
    for (std::size_t length = 0; !s.empty(); s.remove_prefix(length)) {
        char32_t cp = 0;
        length = decodeUtf8(s, cp);
        if (length == 0) return false;
    }
    return true;
}

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Host names are UTF-8, DOS names Windows-1252: the host spelling of a DOS name. A name
// that is UTF-8 already (a host name given as it is) stays as it is. The set's unassigned
// bytes keep their value, so that no two DOS names share one host name.
std::string hostSpelling(const std::string& name) {
    if (isAscii(name) || isUtf8(name)) return name;
    return utf8FromCp1252(name, Cp1252Mode::Lossless).text;
}

// The DOS spelling of a host path: its UTF-8 characters in Windows-1252 when the set has
// them all, else its bytes as they are (they still name the file).
std::string dosSpelling(const std::string& path) {
    if (isAscii(path) || !isUtf8(path)) return path;
    Cp1252Conversion ansi = cp1252FromUtf8(path, Cp1252Mode::Lossless);
    return ansi.ok ? ansi.text : path;
}

// The host name matching name, as given or in its host spelling, exactly or else without
// regard to case, in a directory already stat'ed.
std::optional<std::string> findIn(PathCache& cache, const std::string& dir, const struct stat& st,
                                  const std::string& name) {
    const std::string spelled = hostSpelling(name);
    if (spelled != name && exists(join(dir, spelled))) return spelled;
    if (auto found = findInListing(cache, dir, st, name)) return found;
    if (spelled != name) return findInListing(cache, dir, st, spelled);
    return std::nullopt;
}

// The host name of one component inside dir, or nullopt when nothing matches.
std::optional<std::string> matchEntry(PathCache& cache, const std::string& dir,
                                      const std::string& name) {
    if (exists(join(dir, name))) return name;
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return findIn(cache, dir, st, name);
}

// Drive 2 with GAMES, DOOM and count 1 gives "C\GAMES".
std::string cacheKey(int drive, const std::vector<std::string>& components, std::size_t count) {
    std::string key(1, static_cast<char>('A' + drive));
    for (std::size_t i = 0; i < count; ++i) {
        key += '\\';
        key += components[i]; // as spelled: two host names may differ only in case
    }
    return key;
}

// Walks the components from the root; missing ones are kept as given.
std::string walk(PathCache& cache, const std::string& root,
                 const std::vector<std::string>& components, std::size_t count, bool& complete) {
    std::string dir = root;
    complete = true;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<std::string> match;
        if (complete) match = matchEntry(cache, dir, components[i]);
        if (!match) complete = false;
        dir = join(dir, match ? *match : hostSpelling(components[i]));
    }
    return dir;
}

// Every component as spelled below the root.
std::string spelledPath(const std::string& root, const std::vector<std::string>& components) {
    std::string out = root;
    for (const std::string& name : components) {
        if (out.empty() || out.back() != '/') out += '/';
        out += name;
    }
    return out;
}

} // namespace

std::optional<std::string> spelledDosPath(std::string_view dosPath) {
    std::optional<DosPath> parsed = parseDosPath(dosPath);
    if (!parsed) return std::nullopt;
    std::optional<std::string> root = driveRoot(parsed->drive);
    if (!root) return std::nullopt;
    return spelledPath(*root, parsed->components);
}

std::optional<std::string> resolveDosPath(std::string_view dosPath) {
    std::optional<DosPath> parsed = parseDosPath(dosPath);
    if (!parsed) return std::nullopt;
    std::optional<std::string> root = driveRoot(parsed->drive);
    if (!root) return std::nullopt;
    const auto& parts = parsed->components;
    if (parts.empty()) return *root;

    // An exact match of every component wins: one host lookup, and no remembered folder can
    // hide a name made later in the exact spelling.
    std::string spelled = spelledPath(*root, parts);
    if (exists(spelled)) return spelled;

    PathCache& cache = Instance::the<PathCache>();
    std::size_t dirCount = parts.size() - 1;
    std::string key = cacheKey(parsed->drive, parts, dirCount);
    auto hit = cache.directories.find(key);
    if (hit != cache.directories.end()) {
        // The common case: the name exists exactly as given, which also proves the directory.
        std::string exact = join(hit->second, parts.back());
        if (exists(exact)) return exact;
        struct stat st;
        if (::stat(hit->second.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            auto name = findIn(cache, hit->second, st, parts.back());
            return join(hit->second, name ? *name : hostSpelling(parts.back()));
        }
        cache.directories.erase(hit);
    }
    bool complete = false;
    std::string dir = walk(cache, *root, parts, dirCount, complete);
    if (!complete) return join(dir, hostSpelling(parts.back()));
    if (cache.directories.size() >= kMaxRemembered) cache.directories.clear();
    cache.directories[key] = dir;
    auto name = matchEntry(cache, dir, parts.back());
    return join(dir, name ? *name : hostSpelling(parts.back()));
}

std::string hostToDosPath(std::string_view hostPath, DosCase dosCase) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(hostPath);
    if (path.is_relative()) path = fs::current_path(ec) / path;
    path = path.lexically_normal();

    auto under = [](const fs::path& p, const fs::path& root) -> std::optional<fs::path> {
        fs::path rel = p.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..") return std::nullopt;
        return rel;
    };
    fs::path driveC = fs::path(currentSettings().driveC).lexically_normal();
    std::optional<fs::path> rel = under(path, driveC);
    if (!rel) {
        fs::path canonicalC = fs::weakly_canonical(driveC, ec);
        fs::path canonical = fs::weakly_canonical(path, ec);
        if (!ec) rel = under(canonical, canonicalC);
    }
    std::string out;
    if (rel) {
        out = "C:\\";
        if (*rel != ".") out += rel->string();
    } else {
        out = "Z:\\";
        out += path.relative_path().string();
    }
    std::replace(out.begin(), out.end(), '/', '\\');
    while (out.size() > 3 && out.back() == '\\')
        out.pop_back();
    out = dosSpelling(out);
    return dosCase == DosCase::Upper ? upperDos(out) : out;
}

std::string dosPathAsOnHost(std::string_view dosPath) {
    std::optional<std::string> host = resolveDosPath(dosPath);
    return host ? hostToDosPath(*host, DosCase::AsOnHost) : std::string();
}

std::string dosNameOf(std::string_view hostName) {
    return dosSpelling(std::string(hostName));
}

} // namespace w16

namespace {
size_t copyOut(const std::string& text, LPSTR buffer, size_t size) {
    if (!buffer || text.empty() || text.size() >= size) return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return text.size();
}
} // namespace

size_t w16_dos_path(LPCSTR hostPath, BOOL asOnHost, LPSTR buffer, size_t size) {
    if (!hostPath) return 0;
    return copyOut(
        w16::hostToDosPath(hostPath, asOnHost ? w16::DosCase::AsOnHost : w16::DosCase::Upper),
        buffer, size);
}

size_t w16_host_path(LPCSTR dosPath, LPSTR buffer, size_t size) {
    if (!dosPath) return 0;
    auto host = w16::resolveDosPath(dosPath);
    return host ? copyOut(*host, buffer, size) : 0;
}
