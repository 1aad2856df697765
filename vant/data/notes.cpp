#include "notes.h"

#include "../engine/mail_commands.h"

#include <cstring>
#include <string_view>

void BuildNoteSet(CRateData& data, const BYTE8* record, int number) {
    if (number < 1 || number > CRateData::kNoteSets) return;
    CNoteSet& set = data.m_noteSets[number - 1];
    set.Empty();
    for (int field = 0; field < CNoteSet::kMaxLines; ++field) {
        const char* text = reinterpret_cast<const char*>(record + field * kNoteFieldBytes);
        // A field without its NUL ends at the field's end.
        const std::string_view line(text, strnlen(text, kNoteFieldBytes));
        if (line == kNoteEndMarker) break;
        // In place: a line emptied by the last load keeps its memory for this one.
        set.m_lines[set.m_numLines++].assign(line);
    }
}

const CNoteSet& CurrentNoteSet(const CRateData& data, int whrTyp, int clsTyp, int itemKind) {
    // Indexes are one below the record numbers: m_noteSets[1] is filled from record 2.
    if (whrTyp == kWhereForeign && clsTyp == ID_AIRMAIL) {
        if (itemKind == kItemLetter) return data.m_noteSets[1];
        if (itemKind == kItemParcel) return data.m_noteSets[2];
        return data.m_noteSets[0];
    }
    if (whrTyp != kWhereForeign && clsTyp == ID_FIRSTCLASS) return data.m_noteSets[3];
    return data.m_noteSets[0];
}
