// Hand-made rate data files for loader tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

class DtaBuilder {
  public:
    DtaBuilder() : m_bytes(208, 0) {}

    DtaBuilder& Pair(int index, int tag, int value) {
        Word(4 * index, tag);
        Word(4 * index + 2, value);
        return *this;
    }
    DtaBuilder& Word(std::size_t offset, int value) {
        m_bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
        m_bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
        return *this;
    }
    // Post-card rows, tables and records are filled with a marker float in their first value.
    DtaBuilder& Items(int count, int size, float marker) {
        for (int i = 0; i < count; ++i) {
            std::vector<std::uint8_t> item(size, 0);
            std::memcpy(item.data(), &marker, 4);
            m_bytes.insert(m_bytes.end(), item.begin(), item.end());
            marker += 1;
        }
        return *this;
    }
    // A note record from up to ten field texts (each written with its NUL where it fits).
    DtaBuilder& Note(const std::vector<std::string>& fields) {
        std::vector<std::uint8_t> record(700, 0);
        for (std::size_t i = 0; i < fields.size() && i < 10; ++i)
            std::memcpy(&record[70 * i], fields[i].data(),
                        std::min<std::size_t>(fields[i].size(), 70));
        m_bytes.insert(m_bytes.end(), record.begin(), record.end());
        return *this;
    }
    DtaBuilder& Text(const std::string& text) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Header with the usual counts, then the minimum sections.
    static DtaBuilder Standard(int notes, int factoids) {
        DtaBuilder b;
        b.Pair(0, 1, 3).Pair(1, 2, 5).Pair(2, 3, 4).Pair(3, 4, notes).Pair(4, 5, factoids);
        b.Items(3, 36, 100).Items(5, 2840, 200).Items(4, 2688, 300);
        return b;
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

  private:
    std::vector<std::uint8_t> m_bytes;
};
