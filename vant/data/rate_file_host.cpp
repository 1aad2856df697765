#include "rate_file.h"

#include <cstdio>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace {

class CHostRateFile final : public CRateFile {
public:
    explicit CHostRateFile(std::FILE* file) : m_file(file) {}
    ~CHostRateFile() override { std::fclose(m_file); }

    std::size_t Read(void* buffer, std::size_t bytes) override {
        return std::fread(buffer, 1, bytes, m_file);
    }
    bool ReadLine(char* buffer, int size) override {
        return size > 0 && std::fgets(buffer, size, m_file) != nullptr;
    }

private:
    std::FILE* m_file;
};

// The entry of dir whose name equals name without regard to case; an exact match wins.
std::string FindEntry(const std::string& dir, const std::string& name) {
    std::string exact = dir + name;
    struct stat st;
    if (::stat(exact.c_str(), &st) == 0) return exact;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return exact;
    std::string found = exact;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = dir + e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

// Resolves every component of a relative or absolute path without regard to case.
std::string ResolveIgnoringCase(const std::string& path) {
    std::string resolved = path.size() && path[0] == '/' ? "/" : "";
    std::size_t start = resolved.size();
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        bool last = slash == std::string::npos;
        if (!part.empty()) {
            resolved = FindEntry(resolved, part);
            if (!last) resolved += '/';
        }
        if (last) break;
        start = slash + 1;
    }
    return resolved;
}

} // namespace

std::unique_ptr<CRateFile> OpenRateFile(const char* name) {
    if (!name || !*name) return nullptr;
    std::string path = ResolveIgnoringCase(name);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    return std::make_unique<CHostRateFile>(file);
}
