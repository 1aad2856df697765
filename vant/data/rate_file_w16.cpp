#include "rate_file.h"

#include <w16/kernel.h>

#include <cstring>

namespace {

// The rate file through the platform's buffered streams: the name is a DOS path, found
// without regard to case, a bare name in the current directory.
class CPlatformRateFile final : public CRateFile {
  public:
    explicit CPlatformRateFile(W16FILE* file) : m_file(file) {}
    ~CPlatformRateFile() override { w16_fclose(m_file); }

    std::size_t Read(void* buffer, std::size_t bytes) override {
        return w16_fread(buffer, 1, bytes, m_file);
    }

    int ReadLine(char* buffer, int size) override {
        if (size <= 0 || !w16_fgets(buffer, size, m_file)) return -1;
        return static_cast<int>(std::strlen(buffer));
    }

  private:
    W16FILE* m_file;
};

} // namespace

std::unique_ptr<CRateFile> OpenRateFile(const char* name) {
    if (!name || !*name) return nullptr;
    W16FILE* file = w16_fopen(name, "rb");
    if (!file) return nullptr;
    return std::make_unique<CPlatformRateFile>(file);
}
