#include "fees_file.h"

#include "factoids.h"

const CFeesTopic kFeesTopics[18] = {
    {"Registered Mail", "*registered"},
    {"Insured Mail", "*insured"},
    {"Certified Mail", "*certified"},
    {"Special Delivery", "*specialdelivery"},
    {"Business Reply Mail", "*businessreply"},
    {"COD", "*collectondelivery"},
    {"Special Handling", "*specialhandling"},
    {"Parcel Airlift Service", "*parcelairlift"},
    {"Merchandise Return", "*merchreturn"},
    {"Certificate of Mailing", "*certificate"},
    {"Return receipt For Merchandise", "*returnreceiptmerch"},
    {"Post Office Boxes", "*pobox"},
    {"Return Receipt", "*returnreceipt"},
    {"Money Orders", "*moneyorder"},
    {"Caller Service", "*callerservice"},
    {"Restricted Delivery", "*restricted"},
    {"Meter Service", "*meter"},
    {"Miscellaneous", "*misc"},
};

const CFeesTopic kSecondClassTopics[5] = {
    {"Regular Rates", "*scndReg"},
    {"In-Country", "*scndInCounty"},
    {"Special Non-Profit", "*scndNonProfit"},
    {"Classroom", "*scndClassroom"},
    {"Science of Agriculture", "*scndAgriculture"},
};

const CFeesTopic kThirdClassTopics[6] = {
    {"Regular Bulk Letter Size", "*thrdregL"},
    {"Regular Bulk Non-Letter", "*thrdregN"},
    {"Regular Over 3.3071 oz.", "*thrdregO"},
    {"Special Bulk Letter Size", "*thrdspecL"},
    {"Special Bulk Non-Letter", "*thrdspecN"},
    {"Special Over 3.3376 oz.", "*thrdspecO"},
};

std::string ReadFeesSection(CRateFile& file, const char* key) {
    std::string text;
    if (!key) return text;
    bool inSection = false;
    char buffer[kFeesLinePiece + 1];
    int length;
    while ((length = file.ReadLine(buffer, sizeof buffer)) >= 0) {
        std::string line(buffer, static_cast<std::size_t>(length));
        TrimText(line, kTrimEnd);
        if (inSection) {
            // Any line that begins with '*' ends the section, a key or not.
            if (!line.empty() && line[0] == '*') break;
            if (text.size() + line.size() + 2 > kFeesSectionLimit) break;
            text += line;
            text += "\r\n";
        } else if (line == key) {
            inSection = true;
        }
    }
    return text;
}

bool LoadFeesSection(const char* path, const char* key, std::string& text) {
    std::unique_ptr<CRateFile> file = OpenRateFile(path);
    if (!file) return false;
    text = ReadFeesSection(*file, key);
    return true;
}
