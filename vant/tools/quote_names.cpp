/*
 * Turns the words typed for CLASS, CHOICE and KIND into command ids. Each of the three parsers
 * first takes the text as a decimal number and only then as a name, which is matched without
 * regard to case. A number is passed on without a check against the name tables. The class has to
 * be parsed before the choice, because its id selects the table, or the zone rule, that gives a
 * choice name its meaning.
 */
#include "quote_names.h"

#include "engine/mail_commands.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <initializer_list>

namespace {

struct CName {
    const char* m_name;
    int m_id;
};

// Value is written only on success. Like strtol, it accepts leading blanks and a sign, but nothing
// after the digits.
bool ParseNumber(const std::string& text, int& value) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    // "604x" stops at the x and fails. The int limits matter where long is wider than int.
    if (*end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) return false;
    value = static_cast<int>(n);
    return true;
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values, which a plain char above 127 can have, hence the
    // cast.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Only the typed text is lowered, so the names in the tables must be lower case. On a miss id
// keeps its value.
bool Lookup(std::initializer_list<CName> names, const std::string& text, int& id) {
    std::string key = Lower(text);
    for (const CName& name : names)
        if (key == name.m_name) {
            id = name.m_id;
            return true;
        }
    return false;
}

const std::initializer_list<CName> kClasses = {
    {"first-class", ID_FIRSTCLASS}, {"second-class", ID_SECONDCLASS},
    {"third-class", ID_THIRDCLASS}, {"priority", ID_PRIORITY},
    {"book-rate", ID_BOOKRATE},     {"parcel-post", ID_PARCELPOST},
    {"express", ID_EXPRESS},        {"ground", ID_GROUND},
    {"air-mail", ID_AIRMAIL},
};

// Each choice table starts again at 33000, so a choice id means nothing without its class.
const std::initializer_list<CName> kFirstClassCategories = {
    {"regular", 33000},        {"zip4", 33001},          {"barcoded", 33002},
    {"presorted", 33003},      {"carrier-route", 33004}, {"presorted-zip4-barcoded", 33005},
    {"presorted-zip4", 33006}, {"3-digit", 33007},       {"5-digit", 33008},
};

const std::initializer_list<CName> kExpressServices = {
    {"same-day", 33000},
    {"custom", 33001},
    {"po-to-po", 33002},
    {"po-to-addressee", 33003},
};

const std::initializer_list<CName> kCountryGroups = {
    {"canada", 33000}, {"mexico", 33001}, {"western-hemisphere", 33002},
    {"europe", 33003}, {"asia", 33004},   {"pacific-rim", 33005},
};

const std::initializer_list<CName> kKinds = {
    {"card", kItemPostCard}, {"post-card", kItemPostCard}, {"letter", kItemLetter},
    {"parcel", kItemParcel}, {"packet", kItemParcel},
};

// "zone-N": Priority Mail counts zones from choice 0, Book Rate and Parcel Post from 1 (0 is
// local).
bool ParseZone(const std::string& key, int clsTyp, int& choice) {
    if (key == "local" && (clsTyp == ID_BOOKRATE || clsTyp == ID_PARCELPOST)) {
        choice = 33000;
        return true;
    }
    // The name is exactly six characters with one digit: "zone-9" fails on the digit and "zone-10"
    // on the length.
    if (key.size() != 6 || key.compare(0, 5, "zone-") != 0 || key[5] < '1' || key[5] > '8')
        return false;
    int zone = key[5] - '0';
    // "zone-3" gives 33002 for Priority but 33003 for Book Rate, where 33000 is local.
    if (clsTyp == ID_PRIORITY)
        choice = 33000 + zone - 1;
    else if (clsTyp == ID_BOOKRATE || clsTyp == ID_PARCELPOST)
        choice = 33000 + zone;
    else
        return false;
    return true;
}

} // namespace

bool ParseClassArgument(const std::string& text, int& clsTyp) {
    return ParseNumber(text, clsTyp) || Lookup(kClasses, text, clsTyp);
}

bool ParseChoiceArgument(const std::string& text, int clsTyp, int& choice) {
    if (ParseNumber(text, choice)) return true;
    std::string key = Lower(text);
    switch (clsTyp) {
    case ID_FIRSTCLASS:
        return Lookup(kFirstClassCategories, key, choice);
    case ID_EXPRESS:
        return Lookup(kExpressServices, key, choice);
    case ID_AIRMAIL:
    case ID_GROUND:
        return Lookup(kCountryGroups, key, choice);
    // Classes without named choices end here too; ParseZone refuses them, so they take a choice
    // only as a number.
    default:
        return ParseZone(key, clsTyp, choice);
    }
}

bool ParseKindArgument(const std::string& text, int& itemKind) {
    return ParseNumber(text, itemKind) || Lookup(kKinds, text, itemKind);
}

// The ids and names are spelled out by hand, so a change to a table above must be repeated here.
const char* QuoteNamesHelp() {
    return "CLASS   601 first-class, 602 second-class, 603 third-class, 604 priority,\n"
           "        605 book-rate, 606 parcel-post, 607 express, 34012 ground, 34013 air-mail\n"
           "CHOICE  33000..33008, or by class:\n"
           "          first-class: regular zip4 barcoded presorted carrier-route\n"
           "                       presorted-zip4-barcoded presorted-zip4 3-digit 5-digit\n"
           "          express:     same-day custom po-to-po po-to-addressee\n"
           "          priority:    zone-1 .. zone-8\n"
           "          book-rate, parcel-post: local zone-1 .. zone-8\n"
           "          ground, air-mail: canada mexico western-hemisphere europe asia pacific-rim\n"
           "KIND    1 card (post-card), 2 letter, 3 parcel (packet)\n"
           "WHERE   0 domestic, 1 foreign\n";
}
