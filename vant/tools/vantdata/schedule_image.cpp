/*
 * Converts a Schedule to the bytes of a rate data file and back, and derives the header that ties
 * the two together. WriteImage joins the sections without looking at the header, while ReadImage
 * finds the section limits from the header's counts. A Schedule put together by hand therefore
 * needs FillDefaultHeader after its sections are final and before it is written. The factoid text
 * has no length of its own: it runs to the end of the file.
 */
#include "schedule.h"

#include "data/factoids.h"
#include "data/rate_file.h"
#include "data/rate_header.h"

#include <algorithm>

namespace vantdata {

int GetWord(const std::uint8_t* p) {
    // The step through short restores the sign: bytes FF FF make 65535 and then -1.
    return static_cast<short>(static_cast<unsigned short>(p[0] | (p[1] << 8)));
}

// Keeps the low 16 bits, low byte first, so -2 is stored as FE FF.
void PutWord(std::uint8_t* p, int value) {
    p[0] = static_cast<std::uint8_t>(value & 0xFF);
    p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

Bytes WriteImage(const Schedule& s) {
    Bytes out(s.header.begin(), s.header.end());
    auto append = [&out](const auto& item) { out.insert(out.end(), item.begin(), item.end()); };
    for (const auto& row : s.postCards)
        append(row);
    for (const auto& table : s.domestic)
        append(table);
    for (const auto& table : s.foreign)
        append(table);
    for (const auto& record : s.notes)
        append(record);
    append(s.factoidText);
    return out;
}

namespace {

// Appends count records and moves pos past them; a count of zero or less takes none. Items are
// added to what is there, so the Schedule should start with empty sections.
template <class Item>
bool Take(const Bytes& file, std::size_t& pos, int count, std::vector<Item>& items,
          const char* section, std::string& error) {
    for (int i = 0; i < count; ++i) {
        // pos never passes the end of the file, so this unsigned subtraction cannot wrap.
        if (file.size() - pos < std::tuple_size_v<Item>) {
            error = std::string("the file ends inside the ") + section;
            return false;
        }
        Item item;
        std::copy_n(file.begin() + static_cast<long>(pos), item.size(), item.begin());
        items.push_back(item);
        pos += item.size();
    }
    return true;
}

} // namespace

bool ReadImage(const Bytes& file, Schedule& s, std::string& error) {
    if (file.size() < s.header.size()) {
        error = "the file ends inside the header";
        return false;
    }
    std::copy_n(file.begin(), s.header.size(), s.header.begin());
    CRateHeader header =
        ParseRateHeader(*reinterpret_cast<const BYTE8(*)[kHeaderBytes]>(s.header.data()));
    std::size_t pos = s.header.size();
    // The minimums stand for the fixed rows and tables, which are read even if the header counts
    // fewer. A domestic count of 7 gives the five used tables and two extras.
    if (!Take(file, pos, std::max(3, header.m_postCardRows), s.postCards, "post-card rows",
              error) ||
        !Take(file, pos, std::max(5, header.m_domesticTables), s.domestic, "domestic tables",
              error) ||
        !Take(file, pos, std::max(4, header.m_foreignTables), s.foreign, "foreign tables", error) ||
        !Take(file, pos, std::max(0, header.m_noteRecords), s.notes, "note records", error))
        return false;
    s.factoidText.assign(file.begin() + static_cast<long>(pos), file.end());
    return true;
}

// Runs the loader's own ReadFactoid over the text. calls includes the last call, the one that
// returned false.
void CountFactoids(const Bytes& factoidText, int& factoids, int& calls) {
    CRateData data;
    std::unique_ptr<CRateFile> file = OpenRateBytes(factoidText.data(), factoidText.size());
    calls = 0;
    // 32767 is the largest count a signed header word can hold.
    while (calls < 32767) {
        ++calls;
        if (!ReadFactoid(data, *file)) break;
    }
    factoids = data.m_factoids.Count();
}

void FillDefaultHeader(Schedule& s, int issue, const int date[3], const int* facts,
                       const int* read) {
    int factoids, calls;
    CountFactoids(s.factoidText, factoids, calls);
    // The order matches tags 1 to 5 below. The last count leaves out the final failing call: three
    // factoids read in four calls give max(3, 3).
    int counts[5] = {static_cast<int>(s.postCards.size()), static_cast<int>(s.domestic.size()),
                     static_cast<int>(s.foreign.size()), static_cast<int>(s.notes.size()),
                     read ? *read : std::max(factoids, calls - 1)};
    s.header.fill(0);
    // Tag 2 sits at byte 4 and its count at byte 6.
    for (int tag = 1; tag <= 5; ++tag) {
        PutWord(&s.header[4 * (tag - 1)], tag);
        PutWord(&s.header[4 * (tag - 1) + 2], counts[tag - 1]);
    }
    PutWord(&s.header[kFactsWordOffset], facts ? *facts : factoids);
    PutWord(&s.header[kIssueWordOffset], issue);
    for (int i = 0; i < 3; ++i)
        PutWord(&s.header[kDateWordOffset + 2 * i], date[i]);
}

} // namespace vantdata
