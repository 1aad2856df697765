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
    {"Regular Bulk Letter Size", "*thrdregL"}, {"Regular Bulk Non-Letter", "*thrdregN"},
    {"Regular Over 3.3071 oz.", "*thrdregO"},  {"Special Bulk Letter Size", "*thrdspecL"},
    {"Special Bulk Non-Letter", "*thrdspecN"}, {"Special Over 3.3376 oz.", "*thrdspecO"},
};

std::string ReadFeesSection(CRateFile& file, const char* key) {
    std::string text;
    if (!key) return text;
    // A section longer than the first buffer is shown whole: the buffer grows.
    text.reserve(kFeesSectionBuffer);
    bool inSection = false;
    bool continues = false; // the piece before ended inside its line
    bool keyLine = false;   // the line read so far is the key with its trailing blanks
    char buffer[kFeesLinePiece + 1];
    int length;
    while ((length = file.ReadLine(buffer, sizeof buffer)) >= 0) {
        const bool lineStart = !continues;
        continues = length > 0 && buffer[length - 1] != '\n';
        std::string line(buffer, static_cast<std::size_t>(length));
        TrimText(line, kTrimEnd);
        if (!inSection) {
            // A key line is a whole line: a long one is the key only if the rest is blank.
            if (lineStart)
                keyLine = line == key;
            else if (!line.empty())
                keyLine = false;
            inSection = keyLine && !continues;
            continue;
        }
        if (lineStart) {
            // Any line that begins with '*' ends the section, a key or not.
            if (!line.empty() && line[0] == '*') break;
        } else if (line.empty()) {
            continue; // the rest of a long line was only blanks or its line end
        }
        if (text.size() + line.size() + 2 > kFeesSectionLimit) break;
        text += line;
        text += "\r\n";
    }
    return text;
}

bool LoadFeesSection(const char* path, const char* key, std::string& text) {
    std::unique_ptr<CRateFile> file = OpenRateFile(path);
    if (!file) return false;
    text = ReadFeesSection(*file, key);
    return true;
}
