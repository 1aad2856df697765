/*
 * Makes the sample data for the codec and API tests, with the same bytes on each run for the same
 * size and seed. The generators draw from one small random-number struct, except repetitiveBytes,
 * which follows a fixed pattern. Those that build their output from pieces run past the wanted
 * size and then cut it to exactly n. standardSamples collects their results under names that the
 * tests use as case names.
 */
#include "test_data.h"

#include <algorithm>

namespace w16::lztest {

namespace {
struct Rng {
    std::uint32_t s;
    std::uint32_t next() {
        // A state of 0 would give 0 forever. The constants added to the seed product keep seed 0
        // usable and start the generators at different points for the same seed.
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
};

const char* const kWords[] = {"the",    "postage", "rate",  "of",      "a",        "letter",
                              "parcel", "zone",    "mail",  "class",   "weight",   "ounce",
                              "pound",  "and",     "for",   "each",    "Priority", "Express",
                              "ground", "air",     "to",    "country", "fee",      "notes",
                              "is",     "service", "first", "book"};
} // namespace

Bytes randomBytes(std::size_t n, std::uint32_t seed) {
    Rng r{seed * 2654435761u + 1};
    Bytes out(n);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(r.next() >> 24);
    return out;
}

Bytes textBytes(std::size_t n, std::uint32_t seed) {
    Rng r{seed * 2654435761u + 7};
    Bytes out;
    out.reserve(n + 16);
    std::size_t lineLen = 0;
    while (out.size() < n) {
        const char* w = kWords[r.next() % std::size(kWords)];
        out.insert(out.end(), w, w + std::char_traits<char>::length(w));
        lineLen += std::char_traits<char>::length(w);
        if (r.next() % 11 == 0) out.push_back(',');
        if (lineLen > 60) {
            out.push_back('\r');
            out.push_back('\n');
            lineLen = 0;
        } else {
            out.push_back(' ');
            ++lineLen;
        }
    }
    out.resize(n);
    return out;
}

Bytes repetitiveBytes(std::size_t n) {
    const char phrase[] = "Quorvane rate table ";
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(phrase[i % (sizeof phrase - 1)]);
    // Bytes 997, 2006, 3015 and so on are altered, so the 20-character phrase does not repeat
    // without a break.
    for (std::size_t i = 997; i < n; i += 1009)
        out[i] ^= 0x5A;
    return out;
}

Bytes mixedBytes(std::size_t n, std::uint32_t seed) {
    Rng r{seed * 2654435761u + 3};
    Bytes out;
    out.reserve(n + 70000);
    while (out.size() < n) {
        // A piece is 512 to 16895 bytes long, and its kind is drawn anew each time: text, mostly
        // zeros with a small value in every fourth byte, all zeros, or random.
        std::size_t len = 512 + r.next() % 16384;
        switch (r.next() % 4) {
        case 0: {
            Bytes t = textBytes(len, r.next());
            out.insert(out.end(), t.begin(), t.end());
            break;
        }
        case 1:
            for (std::size_t i = 0; i < len; ++i)
                out.push_back(static_cast<std::uint8_t>(i % 4 == 0 ? r.next() % 40 : 0));
            break;
        case 2:
            out.insert(out.end(), len, 0);
            break;
        default: {
            Bytes b = randomBytes(len, r.next());
            out.insert(out.end(), b.begin(), b.end());
        }
        }
    }
    out.resize(n);
    return out;
}

std::vector<Sample> standardSamples() {
    // The sizes 4095, 4096 and 4097 lie around the 4096-byte window, where its position wraps.
    return {
        {"empty", {}},
        {"one_byte", {'Q'}},
        {"fifteen_bytes", textBytes(15)},
        {"sixteen_bytes", textBytes(16)},
        {"text_4095", textBytes(4095)},
        {"text_4096", textBytes(4096)},
        {"text_4097", textBytes(4097)},
        {"blanks_5000", Bytes(5000, ' ')},
        {"zeros_70000", Bytes(70000, 0)},
        {"repetitive_100k", repetitiveBytes(100000)},
        {"random_100k", randomBytes(100000)},
        {"text_300k", textBytes(300000)},
        {"mixed_600k", mixedBytes(600000)},
    };
}

} // namespace w16::lztest
