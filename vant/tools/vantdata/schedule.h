// A rate data file as its sections, in the form vantdata builds and takes apart.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantdata {

using Bytes = std::vector<std::uint8_t>;
using PostCardRow = std::array<std::uint8_t, 36>;
using DomesticImage = std::array<std::uint8_t, 2840>;
using ForeignImage = std::array<std::uint8_t, 2688>;
using NoteRecord = std::array<std::uint8_t, 700>;

struct Schedule {
    std::array<std::uint8_t, 208> header{};
    std::vector<PostCardRow> postCards;  // the three used rows, then any extra rows
    std::vector<DomesticImage> domestic; // five used tables, then extras
    std::vector<ForeignImage> foreign;   // four used tables, then extras
    std::vector<NoteRecord> notes;
    Bytes factoidText; // everything after the last note record
};

// The file's bytes: header, sections in order, factoid text.
Bytes WriteImage(const Schedule& schedule);

// Splits a file by the counts in its header. False, with a message, when the file ends
// inside a section.
bool ReadImage(const Bytes& file, Schedule& schedule, std::string& error);

// The header pairs and words a schedule gets when its source names none: counts of the
// sections as they stand, factoids as the loader will find them.
void FillDefaultHeader(Schedule& schedule, int issue, const int date[3], const int* facts,
                       const int* read);

// How the loader reads the factoid text: the factoids it keeps, and the calls it takes.
void CountFactoids(const Bytes& factoidText, int& factoids, int& calls);

// Header word helpers (signed little-endian 16 bits).
int GetWord(const std::uint8_t* p);
void PutWord(std::uint8_t* p, int value);

} // namespace vantdata
