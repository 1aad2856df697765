// The in-memory copy of the rate data file: rate tables, note sets and factoids.
//
// The tables keep the file's byte image (little-endian single-precision values,
// column after column) so each is filled by one block read; accessors decode a
// value on the fly, whatever the host's byte order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

using BYTE8 = std::uint8_t;

namespace vant_detail {
// A little-endian IEEE single at p, widened to double.
inline double ReadFloatLE(const BYTE8* p) {
    std::uint32_t bits = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                         (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
} // namespace vant_detail

// A column of single-precision weight steps inside a table image.
class CStepColumn {
  public:
    CStepColumn(const BYTE8* bytes, int rows) : m_bytes(bytes), m_rows(rows) {}
    int Rows() const { return m_rows; }
    double operator[](int row) const { return vant_detail::ReadFloatLE(m_bytes + 4 * row); }

  private:
    const BYTE8* m_bytes;
    int m_rows;
};

// A table of `Columns` columns of `Rows` single-precision values, stored column after column.
template <int Columns, int Rows> class CRateTable {
  public:
    static constexpr int kColumns = Columns;
    static constexpr int kRows = Rows;
    static constexpr int kBytes = Columns * Rows * 4;

    double Value(int column, int row) const {
        return vant_detail::ReadFloatLE(m_image + 4 * (column * Rows + row));
    }
    // Column 0: the largest weight each row covers; 0 marks an unused row.
    double Step(int row) const { return Value(0, row); }
    // Column k + 1: the price for choice k (0 means not offered).
    double Price(int row, int k) const { return Value(k + 1, row); }
    CStepColumn Steps() const { return CStepColumn(m_image, Rows); }

    BYTE8* Bytes() { return m_image; }
    const BYTE8* Bytes() const { return m_image; }

  private:
    alignas(4) BYTE8 m_image[kBytes] = {};
};

// Nine post-card prices, element k for choice 33000 + k.
class CPostCardRates {
  public:
    static constexpr int kBytes = 36;
    double Price(int k) const { return vant_detail::ReadFloatLE(m_image + 4 * k); }
    BYTE8* Bytes() { return m_image; }
    const BYTE8* Bytes() const { return m_image; }

  private:
    alignas(4) BYTE8 m_image[kBytes] = {};
};

class CDomesticTable : public CRateTable<10, 71> {};
class CForeignTable : public CRateTable<7, 96> {};

static_assert(sizeof(CPostCardRates) == 36);
static_assert(sizeof(CDomesticTable) == 2840);
static_assert(sizeof(CForeignTable) == 2688);

// Up to ten lines of "Special Notes"; slots after the last line are empty.
struct CNoteSet {
    static constexpr int kMaxLines = 10;
    std::string m_lines[kMaxLines];
    int m_numLines = 0;

    void Empty() {
        for (std::string& line : m_lines)
            line.clear();
        m_numLines = 0;
    }
};

// Factoid lines are read in pieces of at most this many characters.
inline constexpr int kFactoidLinePiece = 98;

// A line of text of at most Capacity characters, kept in place: loading a file of
// factoids fills fixed slots instead of allocating a string per line.
template <int Capacity> class CFixedLine {
  public:
    static_assert(Capacity < 256);
    // Only the terminator is set: a block of factoids is not cleared byte by byte.
    CFixedLine() { m_text[0] = '\0'; }
    bool empty() const { return m_length == 0; }
    std::size_t size() const { return m_length; }
    const char* c_str() const { return m_text; }
    std::string_view view() const { return {m_text, m_length}; }
    std::string str() const { return std::string(view()); }
    // Keeps [begin, end), cut to Capacity characters.
    void assign(const char* begin, const char* end) {
        std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(end - begin), Capacity);
        std::memcpy(m_text, begin, n);
        m_text[n] = '\0';
        m_length = static_cast<unsigned char>(n);
    }
    void assign(std::string_view text) { assign(text.data(), text.data() + text.size()); }
    void clear() { assign(m_text, m_text); }

  private:
    char m_text[Capacity + 1];
    unsigned char m_length = 0;
};

using CFactoidLine = CFixedLine<kFactoidLinePiece>;

// One postal factoid of one to three lines; lines 1 to 3 are m_line[0] to m_line[2].
struct CFactoid {
    CFactoidLine m_line[3];
    CFactoid* m_next = nullptr;
};

// Singly linked list of factoids in file order, with both ends at hand. The factoids
// live in blocks the list owns, so a load makes a few allocations, not one per factoid.
class CFactoidList {
  public:
    CFactoidList() = default;
    CFactoidList(const CFactoidList&) = delete;
    CFactoidList& operator=(const CFactoidList&) = delete;
    ~CFactoidList() { Empty(); }

    // A new factoid with empty lines, appended; null when no memory is left for it.
    CFactoid* Add();
    void Empty();
    bool IsEmpty() const { return m_first == nullptr; }
    const CFactoid* First() const { return m_first; }
    CFactoid* Last() { return m_last; }
    int Count() const;

  private:
    static constexpr int kBlockFactoids = 64;
    struct Block {
        CFactoid factoids[kBlockFactoids];
        Block* next = nullptr;
    };
    CFactoid* m_first = nullptr;
    CFactoid* m_last = nullptr;
    Block* m_firstBlock = nullptr;
    Block* m_lastBlock = nullptr;
    int m_usedInLastBlock = 0;
};

struct CRateData {
    static constexpr int kPostCardRows = 3;
    static constexpr int kDomesticTables = 5;
    static constexpr int kForeignTables = 4;
    static constexpr int kNoteSets = 4;
    static constexpr int kTableBytes = kPostCardRows * CPostCardRates::kBytes +
                                       kDomesticTables * CDomesticTable::kBytes +
                                       kForeignTables * CForeignTable::kBytes;
    static_assert(kTableBytes == 25060);

    CPostCardRates m_postCard[kPostCardRows];
    CDomesticTable m_domestic[kDomesticTables];
    CForeignTable m_foreign[kForeignTables];
    CNoteSet m_noteSets[kNoteSets];
    CFactoidList m_factoids;
    std::string m_dataStatus;
    // What is wrong with the file the last load read, empty when it held everything its
    // header promises and every value is a price or a weight step. The tables of a file
    // whose tables are damaged are left empty.
    std::string m_problem;
};

// Indexes of the tables in file order.
enum DomesticTableIndex {
    kExpressTable = 0,
    kFirstClassTable,
    kPriorityTable,
    kBookRateTable,
    kParcelPostTable
};
enum ForeignTableIndex {
    kAirPacketTable = 0,
    kAirLetterTable,
    kGroundLetterTable,
    kGroundPacketTable
};
enum PostCardRowIndex { kFirstClassCards = 0, kAirMailCards, kGroundCards };

// The rate data file's name, looked up in the current directory.
inline constexpr const char* kRateDataFileName = "vant.dta";

// Reads the rate data file into data. False when the file cannot be opened (data then
// stays empty); true otherwise, whatever the file held: m_problem says what was wrong.
bool LoadRateData(CRateData& data, const char* fileName = kRateDataFileName);

class CRateFile;
// The same, from a file already open (positioned at its start).
void LoadRateDataFrom(CRateData& data, CRateFile& file);

// Releases the note lines and the factoids; the tables stay.
void FreeRateData(CRateData& data);
