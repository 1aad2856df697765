/*
 * Screens what VANT.INI holds before it becomes lookup state. Each row of kLookupKeys joins a key
 * to its default text, its CSavedLookup member and a test for known values. ReadSavedLookup runs
 * through the whole table, while IsKnownLookupValue finds one row by name and applies the same
 * test.
 */
#include "saved_lookup.h"

#include "settings.h"

#include "engine/mail_commands.h"

#include <cstring>

namespace {

bool IsDomesticClass(WORD v) {
    return v == ID_FIRSTCLASS || v == ID_PRIORITY || v == ID_BOOKRATE || v == ID_PARCELPOST ||
           v == ID_EXPRESS;
}
bool IsForeignClass(WORD v) {
    return v == ID_GROUND || v == ID_AIRMAIL;
}
// The upper bound is exclusive: a count of 4 admits ID_CHOICE_FIRST to ID_CHOICE_FIRST + 3.
bool IsChoiceUpTo(WORD v, int count) {
    return v >= ID_CHOICE_FIRST && v < ID_CHOICE_FIRST + count;
}

struct LookupKey {
    const char* name;
    const char* defaultText;
    WORD CSavedLookup::*member;
    bool (*known)(WORD);
};

// The keys in the order the start-up reads them, with what each may hold.
const LookupKey kLookupKeys[] = {
    {"m_pkgTyp", "1", &CSavedLookup::m_pkgTyp, [](WORD v) { return v <= 2; }},
    {"m_whrTyp", "0", &CSavedLookup::m_whrTyp, [](WORD v) { return v <= 1; }},
    {"m_lstDom", "601", &CSavedLookup::m_lstDom, IsDomesticClass},
    {"m_lstFirst", "33000", &CSavedLookup::m_lstFirst, [](WORD v) { return IsChoiceUpTo(v, 9); }},
    {"m_lstFourth", "33000", &CSavedLookup::m_lstFourth, [](WORD v) { return IsChoiceUpTo(v, 9); }},
    {"m_lstExpress", "33000", &CSavedLookup::m_lstExpress,
     [](WORD v) { return IsChoiceUpTo(v, 4); }},
    {"m_lstPriority", "33000", &CSavedLookup::m_lstPriority,
     [](WORD v) { return IsChoiceUpTo(v, 8); }},
    {"m_lstCntry", "33000", &CSavedLookup::m_lstCntry, [](WORD v) { return IsChoiceUpTo(v, 6); }},
    {"m_lstFor", "34013", &CSavedLookup::m_lstFor, IsForeignClass},
    {"m_clsTyp", "601", &CSavedLookup::m_clsTyp,
     [](WORD v) { return IsDomesticClass(v) || IsForeignClass(v); }},
};

const LookupKey* FindKey(const char* name) {
    for (const LookupKey& key : kLookupKeys)
        if (std::strcmp(key.name, name) == 0) return &key;
    return nullptr;
}

} // namespace

bool IsKnownLookupValue(const char* key, WORD value) {
    const LookupKey* k = FindKey(key);
    return !k || k->known(value);
}

CSavedLookup ReadSavedLookup() {
    CSavedLookup saved;
    for (const LookupKey& key : kLookupKeys) {
        // The table's default text covers a missing key; a value that fails its test leaves the
        // member's initializer standing. The two defaults must therefore agree: m_pkgTyp=7 fails v
        // <= 2 and stays 1.
        const WORD value = ReadVantNumber(key.name, key.defaultText);
        if (key.known(value)) saved.*key.member = value;
    }
    return saved;
}

std::string ReadSavedWeightText(const char* key, const char* defaultText) {
    std::string text = ReadVantText(key, defaultText, 14);
    // Unsigned, because a signed char of 0x80 or above would be negative and pass for a control
    // character. One bad character discards the whole text, not just itself.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return defaultText;
    return text;
}
