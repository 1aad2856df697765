#include "factoids.h"

namespace {

// Narrows [begin, end) as TrimText trims a text.
void TrimRange(const char*& begin, const char*& end, int mode) {
    if (mode == kTrimStart || mode == kTrimBoth)
        while (begin < end && *begin == ' ')
            ++begin;
    if (mode == kTrimEnd || mode == kTrimBoth)
        while (end > begin && (end[-1] == ' ' || end[-1] == '\r' || end[-1] == '\n'))
            --end;
}

// One trimmed line into `line`, or false at the end of the file.
bool ReadTrimmedLine(CRateFile& file, CFactoidLine& line) {
    char buffer[kFactoidLinePiece + 1];
    const char* begin = nullptr;
    int length = file.ReadLineInPlace(buffer, sizeof buffer, begin);
    if (length < 0) return false;
    const char* end = begin + length;
    TrimRange(begin, end, kTrimBoth);
    line.assign(begin, end);
    return true;
}

} // namespace

void TrimText(std::string& text, int mode) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    TrimRange(begin, end, mode);
    text = std::string(begin, end);
}

bool ReadFactoid(CRateData& data, CRateFile& file) {
    CFactoidLine line;
    if (!ReadTrimmedLine(file, line)) return false;
    if (line.empty()) return true;

    CFactoid* factoid = data.m_factoids.Add();
    if (!factoid) return false;
    factoid->m_line[0] = line;

    // Further lines are read straight into their place; a blank one ends the factoid.
    for (int i = 1; i < 3; ++i) {
        if (!ReadTrimmedLine(file, factoid->m_line[i])) return false;
        if (factoid->m_line[i].empty()) return true;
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
