// The rate program's run-wide values: what every window of VANT shares for one run.
#pragma once
#include "data/rate_data.h"

#include <w16/user.h>

#include <string>

struct CRateProgram {
    bool m_bStarting = false; // the start-up phase is running
    std::string m_szProgDir;  // the program's directory with its trailing backslash
    bool m_bSimple = false;   // simple rates setup
    WORD m_factoidFg = 1;     // factoids shown and advanced
    WORD m_factoid = 1;       // index of the current factoid
    WORD m_toolBarTip = 1, m_zoneBarTip = 1, m_paletteTip = 1;
    WORD m_itemKind = 2; // always the frame's m_pkgTyp + 1
    bool m_bZoneBarShown = false;
    const CNoteSet* m_pNoteSet = nullptr;
    WORD m_countryGroup = 0;
    HMENU m_menu = 0; // the class menu last loaded (shown or about to be)
    CRateData m_data;
    std::string m_statusLine;
};

// The record of the current run.
CRateProgram& RateProgram();
