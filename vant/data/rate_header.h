// The 208-byte header of the rate data file.
#pragma once

#include "rate_data.h"

#include <cstddef>
#include <string>

inline constexpr int kHeaderBytes = 208;
inline constexpr int kHeaderPairs = 23;
inline constexpr int kFactsWordOffset = 198;
inline constexpr int kIssueWordOffset = 200;
inline constexpr int kDateWordOffset = 202;

// The section counts and the words the data status shows. Counts whose tag is missing
// take the section's minimum (3, 5, 4, 0, 0).
struct CRateHeader {
    int m_postCardRows = CRateData::kPostCardRows;     // tag 1
    int m_domesticTables = CRateData::kDomesticTables; // tag 2
    int m_foreignTables = CRateData::kForeignTables;   // tag 3
    int m_noteRecords = 0;                             // tag 4
    int m_factoidsToRead = 0;                          // tag 5
    int m_facts = 0;
    int m_issue = 0;
    int m_date[3] = {0, 0, 0};
};

// A signed little-endian 16-bit word at p.
inline int ReadWordLE(const BYTE8* p) {
    return static_cast<short>(static_cast<unsigned short>(p[0] | (p[1] << 8)));
}

// Interprets a header image (a short file leaves the missing bytes zero).
CRateHeader ParseRateHeader(const BYTE8 (&image)[kHeaderBytes]);

// "Data Date: 12/31/95   Issue: 3   Facts: 120"
std::string FormatDataStatus(const CRateHeader& header);
