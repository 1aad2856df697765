#include "factoids.h"

#include <new>

void TrimText(std::string& text, int mode) {
    if (mode == kTrimStart || mode == kTrimBoth) {
        std::size_t first = 0;
        while (first < text.size() && text[first] == ' ') ++first;
        text.erase(0, first);
    }
    if (mode == kTrimEnd || mode == kTrimBoth) {
        std::size_t end = text.size();
        while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\r' || text[end - 1] == '\n'))
            --end;
        text.resize(end);
    }
}

namespace {

// One trimmed line, or false at the end of the file.
bool ReadTrimmedLine(CRateFile& file, std::string& line) {
    char buffer[kFactoidLinePiece + 1];
    if (!file.ReadLine(buffer, sizeof buffer)) return false;
    line = buffer;
    TrimText(line, kTrimBoth);
    return true;
}

} // namespace

bool ReadFactoid(CRateData& data, CRateFile& file) {
    std::string line;
    if (!ReadTrimmedLine(file, line)) return false;
    if (line.empty()) return true;

    CFactoid* factoid = new (std::nothrow) CFactoid;
    if (!factoid) return false;
    data.m_factoids.Append(factoid);
    factoid->m_line[0] = std::move(line);

    for (int i = 1; i < 3; ++i) {
        if (!ReadTrimmedLine(file, line)) return false;
        if (line.empty()) return true;
        factoid->m_line[i] = std::move(line);
    }
    // A fourth line in a row ends the factoids; it is dropped.
    if (!ReadTrimmedLine(file, line)) return false;
    return line.empty();
}

const CFactoid* CurrentFactoid(const CRateData& data, short& index) {
    const CFactoid* factoid = data.m_factoids.First();
    if (!factoid) {
        index = 0;
        return nullptr;
    }
    // A negative index (a damaged settings file) counts as past the end.
    if (index < 0) {
        index = 0;
        return factoid;
    }
    for (int step = 0; step < index; ++step) {
        factoid = factoid->m_next;
        if (!factoid) {
            index = 0;
            return data.m_factoids.First();
        }
    }
    return factoid;
}
