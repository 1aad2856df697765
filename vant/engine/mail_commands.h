// Command ids of the mail selection, shared by menus, bars, the engine and the tools.
#pragma once

// Mail classes.
inline constexpr int ID_FIRSTCLASS = 601;
inline constexpr int ID_SECONDCLASS = 602;
inline constexpr int ID_THIRDCLASS = 603;
inline constexpr int ID_PRIORITY = 604;
inline constexpr int ID_BOOKRATE = 605;
inline constexpr int ID_PARCELPOST = 606;
inline constexpr int ID_EXPRESS = 607;
inline constexpr int ID_GROUND = 34012;
inline constexpr int ID_AIRMAIL = 34013;

// Choices: first-class category, express service, zone or country group by class.
inline constexpr int ID_CHOICE_FIRST = 33000;
inline constexpr int ID_CHOICE_LAST = 33008;

// Item kinds as the engine takes them (m_pkgTyp + 1).
inline constexpr int kItemPostCard = 1;
inline constexpr int kItemLetter = 2;
inline constexpr int kItemParcel = 3;

// Destination (m_whrTyp).
inline constexpr int kWhereDomestic = 0;
inline constexpr int kWhereForeign = 1;
