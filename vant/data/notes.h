// Special Notes: the note records of the rate data file and which set a selection shows.
#pragma once

#include "rate_data.h"

// Size of one note record: ten NUL-terminated fields of 70 bytes.
inline constexpr int kNoteRecordBytes = 700;
inline constexpr int kNoteFieldBytes = 70;
inline constexpr const char* kNoteEndMarker = "endMsg";

// Fills note set number - 1 from a 700-byte record (numbers 1 to 4); other numbers are ignored.
void BuildNoteSet(CRateData& data, const BYTE8* record, int number);

// The note set for a selection: foreign Air Mail letters and small packets, domestic
// First Class, or the general notes.
const CNoteSet& CurrentNoteSet(const CRateData& data, int whrTyp, int clsTyp, int itemKind);
