// The lookup state as VANT.INI carries it from one run to the next, each value checked
// against the selections VANT knows: a value it does not know (a damaged or hand-edited
// file) gives that key's default, so the start-up never replays a stranger as a command.
#pragma once
#include <w16/types.h>

#include <string>

struct CSavedLookup {
    WORD m_pkgTyp = 1;
    WORD m_whrTyp = 0;
    WORD m_lstDom = 601;
    WORD m_lstFirst = 33000;
    WORD m_lstFourth = 33000;
    WORD m_lstExpress = 33000;
    WORD m_lstPriority = 33000;
    WORD m_lstCntry = 33000;
    WORD m_lstFor = 34013;
    WORD m_clsTyp = 601;
};

// Reads every key of the lookup state from section [VANT].
CSavedLookup ReadSavedLookup();

// Whether value is one the key may hold; keys outside the lookup state take any value.
bool IsKnownLookupValue(const char* key, WORD value);

// A weight text key (initoz, initlb, definitoz, definitlb), read as at most 14 characters:
// the default when it holds a control character, which no weight field can take.
std::string ReadSavedWeightText(const char* key, const char* defaultText);
