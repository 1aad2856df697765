#include "factoids.h"
#include "notes.h"
#include "rate_file.h"
#include "rate_header.h"

#include <cstdio>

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
    for (int i = 0; i < 3; ++i) header.m_date[i] = ReadWordLE(image + kDateWordOffset + 2 * i);
    return header;
}

std::string FormatDataStatus(const CRateHeader& header) {
    char text[96];
    std::snprintf(text, sizeof text, "Data Date: %d/%d/%d   Issue: %d   Facts: %d", header.m_date[0],
                  header.m_date[1], header.m_date[2], header.m_issue, header.m_facts);
    return text;
}

namespace {

// Reads `used` items into place, then reads past the rest up to `count`.
// False when the file ended: the item being read keeps only the bytes that arrived.
template <class Item>
bool ReadSection(CRateFile& file, Item* items, int used, int count) {
    for (int i = 0; i < used; ++i)
        if (file.Read(items[i].Bytes(), Item::kBytes) != std::size_t(Item::kBytes)) return false;
    BYTE8 discard[Item::kBytes];
    for (int i = used; i < count; ++i)
        if (file.Read(discard, Item::kBytes) != std::size_t(Item::kBytes)) return false;
    return true;
}

bool ReadNoteRecords(CRateData& data, CRateFile& file, int count) {
    BYTE8 record[kNoteRecordBytes];
    for (int number = 1; number <= count; ++number) {
        // A record cut short by the end of the file is dropped.
        if (file.Read(record, sizeof record) != sizeof record) return false;
        BuildNoteSet(data, record, number);
    }
    return true;
}

void ReadFactoids(CRateData& data, CRateFile& file, int factoidsToRead) {
    // One call more than the count: the first call may only skip a blank line.
    for (long call = 0; call < long(factoidsToRead) + 1; ++call)
        if (!ReadFactoid(data, file)) break;
}

bool LoadSections(CRateData& data, CRateFile& file, const CRateHeader& header) {
    return ReadSection(file, data.m_postCard, CRateData::kPostCardRows, header.m_postCardRows) &&
           ReadSection(file, data.m_domestic, CRateData::kDomesticTables, header.m_domesticTables) &&
           ReadSection(file, data.m_foreign, CRateData::kForeignTables, header.m_foreignTables) &&
           ReadNoteRecords(data, file, header.m_noteRecords);
}

} // namespace

bool LoadRateData(CRateData& data, const char* fileName) {
    data.m_factoids.Empty();
    std::unique_ptr<CRateFile> file = OpenRateFile(fileName);
    if (!file) return false;
    LoadRateDataFrom(data, *file);
    return true;
}

void LoadRateDataFrom(CRateData& data, CRateFile& file) {
    data.m_factoids.Empty();
    BYTE8 image[kHeaderBytes] = {};
    bool complete = file.Read(image, sizeof image) == sizeof image;
    CRateHeader header = ParseRateHeader(image);
    // A file that ends early stops loading where it ends; what was read stays.
    if (complete && LoadSections(data, file, header)) ReadFactoids(data, file, header.m_factoidsToRead);
    data.m_dataStatus = FormatDataStatus(header);
}
