#include "factoids.h"
#include "notes.h"
#include "rate_checks.h"
#include "rate_file.h"
#include "rate_header.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

CRateHeader ParseRateHeader(const BYTE8 (&image)[kHeaderBytes]) {
    CRateHeader header;
    int* counts[] = {&header.m_postCardRows, &header.m_domesticTables, &header.m_foreignTables,
                     &header.m_noteRecords, &header.m_factoidsToRead};
    // The last pair with a given tag counts.
    for (int pair = 0; pair < kHeaderPairs; ++pair) {
        int tag = ReadWordLE(image + 4 * pair);
        int value = ReadWordLE(image + 4 * pair + 2);
        if (tag >= 1 && tag <= 5) *counts[tag - 1] = value;
    }
    header.m_facts = ReadWordLE(image + kFactsWordOffset);
    header.m_issue = ReadWordLE(image + kIssueWordOffset);
    for (int i = 0; i < 3; ++i)
        header.m_date[i] = ReadWordLE(image + kDateWordOffset + 2 * i);
    return header;
}

std::string FormatDataStatus(const CRateHeader& header) {
    char text[96];
    std::snprintf(text, sizeof text, "Data Date: %d/%d/%d   Issue: %d   Facts: %d",
                  header.m_date[0], header.m_date[1], header.m_date[2], header.m_issue,
                  header.m_facts);
    return text;
}

namespace {

// Reads `used` items into place, then reads past the rest up to `count`. Names the
// section in `problem` when the file ends inside it: the item being read keeps only the
// bytes that arrived.
template <class Item>
bool ReadSection(CRateFile& file, Item* items, int used, int count, const char* section,
                 std::string& problem) {
    const long promised = std::max(used, count);
    auto shortRead = [&](long item, std::size_t got) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "the file ends inside the %s: %ld bytes promised, %ld there", section,
                      promised * Item::kBytes, item * Item::kBytes + static_cast<long>(got));
        problem = text;
        return false;
    };
    // The items lie end to end, as in the file: one read fills them all.
    static_assert(sizeof(Item) == Item::kBytes);
    if (used > 0) {
        const std::size_t want = std::size_t(used) * Item::kBytes;
        if (std::size_t got = file.Read(reinterpret_cast<BYTE8*>(items), want); got != want)
            return shortRead(long(got / Item::kBytes), got % Item::kBytes);
    }
    BYTE8 discard[Item::kBytes];
    for (long i = used; i < count; ++i)
        if (std::size_t got = file.Read(discard, Item::kBytes); got != std::size_t(Item::kBytes))
            return shortRead(i, got);
    return true;
}

bool ReadNoteRecords(CRateData& data, CRateFile& file, int count, std::string& problem) {
    BYTE8 record[kNoteRecordBytes];
    for (int number = 1; number <= count; ++number) {
        // A record cut short by the end of the file is dropped.
        if (std::size_t got = file.Read(record, sizeof record); got != sizeof record) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "the file ends inside the note records: %ld bytes promised, %ld there",
                          long(count) * kNoteRecordBytes,
                          long(number - 1) * kNoteRecordBytes + static_cast<long>(got));
            problem = text;
            return false;
        }
        BuildNoteSet(data, record, number);
    }
    return true;
}

// The rest of the file, in a buffer that is not cleared first; `size` tells how much.
std::unique_ptr<char[]> ReadToEnd(CRateFile& file, std::size_t& size) {
    std::unique_ptr<char[]> text;
    size = 0;
    for (std::size_t capacity = 16384;; capacity *= 2) {
        std::unique_ptr<char[]> bigger(new (std::nothrow) char[capacity]);
        if (!bigger) return text; // what was read so far
        if (size) std::memcpy(bigger.get(), text.get(), size);
        text = std::move(bigger);
        const std::size_t got = file.Read(text.get() + size, capacity - size);
        size += got;
        if (size < capacity) return text;
    }
}

void ReadFactoids(CRateData& data, CRateFile& file, int factoidsToRead) {
    // One call more than the count: the first call may only skip a blank line.
    for (long call = 0; call < long(factoidsToRead) + 1; ++call)
        if (!ReadFactoid(data, file)) break;
}

// Damaged tables are not quoted from: every lookup then answers as with no file.
void EmptyTables(CRateData& data) {
    for (CPostCardRates& row : data.m_postCard)
        row = CPostCardRates();
    for (CDomesticTable& table : data.m_domestic)
        table = CDomesticTable();
    for (CForeignTable& table : data.m_foreign)
        table = CForeignTable();
}

// The rate tables whole and sane, then the note records; false with `problem` set at
// the first fault.
bool LoadSections(CRateData& data, CRateFile& file, const CRateHeader& header,
                  std::string& problem) {
    const bool tables = ReadSection(file, data.m_postCard, CRateData::kPostCardRows,
                                    header.m_postCardRows, "post-card price rows", problem) &&
                        ReadSection(file, data.m_domestic, CRateData::kDomesticTables,
                                    header.m_domesticTables, "domestic rate tables", problem) &&
                        ReadSection(file, data.m_foreign, CRateData::kForeignTables,
                                    header.m_foreignTables, "foreign rate tables", problem) &&
                        CheckRateTables(data, problem);
    if (!tables) {
        EmptyTables(data);
        return false;
    }
    return ReadNoteRecords(data, file, header.m_noteRecords, problem);
}

} // namespace

bool LoadRateData(CRateData& data, const char* fileName) {
    data.m_factoids.Empty();
    std::unique_ptr<CRateFile> file = OpenRateFile(fileName);
    if (!file) {
        data.m_problem = "the file cannot be opened";
        return false;
    }
    LoadRateDataFrom(data, *file);
    return true;
}

void LoadRateDataFrom(CRateData& data, CRateFile& file) {
    data.m_factoids.Empty();
    data.m_problem.clear();
    BYTE8 image[kHeaderBytes] = {};
    const std::size_t got = file.Read(image, sizeof image);
    CRateHeader header = ParseRateHeader(image);
    if (got == 0) {
        data.m_problem = "the file is empty";
    } else if (got < sizeof image) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "the file ends inside its header: %zu of %d bytes are there", got,
                      kHeaderBytes);
        data.m_problem = text;
    } else if (LoadSections(data, file, header, data.m_problem)) {
        // The factoid text is read whole, then line by line in memory.
        std::size_t size = 0;
        const std::unique_ptr<char[]> text = ReadToEnd(file, size);
        std::unique_ptr<CRateFile> lines = OpenRateBytes(text.get(), size);
        ReadFactoids(data, *lines, header.m_factoidsToRead);
    }
    data.m_dataStatus = FormatDataStatus(header);
}
