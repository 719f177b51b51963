// The codec against tests/fixtures/gbk_cp936.txt, which holds ICU's answers (made on Linux by
// make_gbk_fixture): on Linux it shows ICU still answers so, on Windows that the codec on the
// system API gives the same bytes.
#include "util/Gbk_codec.h"
#include "util/Utf8_scan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads two hex digits per byte, so "B9D0" gives the bytes B9 D0. A lone "-" stands for the empty
// string, because an empty word could not be read back from a line split at spaces.
std::string Unhex(const std::string& hex) {
    std::string out;
    if (hex == "-")
        return out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Used to show bytes in failure messages. The cast to int makes the stream print a number instead
// of a character, and the added "0" keeps two digits per byte: 0x0A gives "0A". Empty input gives
// an empty text here, not the "-" that Unhex reads.
std::string Hex(const std::string& bytes) {
    std::ostringstream out;
    for (unsigned char b : bytes)
        out << std::hex << std::uppercase << (b < 16 ? "0" : "") << int(b);
    return out.str();
}

struct Pair_Case {
    std::string In;
    std::string Out;
};

struct Ignored_Range {
    char32_t First;
    char32_t Last;
    std::string Gbk;
};

struct Fixture {
    std::map<int, std::string> Table; // lead byte -> the decodings of its 190 pairs
    std::vector<Pair_Case> Decodes;
    std::vector<Pair_Case> Encodes;
    std::vector<Ignored_Range> Ranges;
};

// Parses the file on the first call and hands the same object to each test in the process. A file
// that cannot be opened gives an empty Fixture and no error here, which is why the first test
// checks the sizes.
const Fixture& Load() {
    static const Fixture fixture = [] {
        Fixture f;
        std::ifstream in(QX580_FIXTURES_DIR "/gbk_cp936.txt", std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind, a, b, c;
            // Splitting at whitespace keeps a table row in one word, as its characters are not
            // ASCII, and it also drops a carriage return at the line end. Lines that start with
            // "#" match no kind below and are skipped.
            words >> kind >> a >> b >> c;
            if (kind == "T")
                f.Table[std::stoi(a, nullptr, 16)] = b;
            else if (kind == "D")
                f.Decodes.push_back({Unhex(a), Unhex(b)});
            else if (kind == "E")
                f.Encodes.push_back({Unhex(a), Unhex(b)});
            else if (kind == "I")
                f.Ranges.push_back(
                    {char32_t(std::stoul(a, nullptr, 16)), char32_t(std::stoul(b, nullptr, 16)), Unhex(c)});
        }
        return f;
    }();
    return fixture;
}

// The order has to match the order of characters in a table row, since the tests pair the two by
// index. 0x40 to 0x7E fill indexes 0 to 62, 0x7F is left out, and index 63 is 0x80, up to 190
// entries.
std::vector<int> Trail_Bytes() {
    std::vector<int> trails;
    for (int t = 0x40; t <= 0xFE; ++t) {
        if (t != 0x7F)
            trails.push_back(t);
    }
    return trails;
}

// The characters of one table line, one per pair.
std::vector<std::string> Characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t start = pos;
        Next_Utf8_Code_Point(utf8, pos);
        out.push_back(utf8.substr(start, pos - start));
    }
    return out;
}

TEST(Gbk_Fixture, Has_The_Whole_Table_And_The_Bad_Byte_Cases) {
    const Fixture& f = Load();
    // Lead bytes run from 0x81 to 0xFE, which makes 126 rows.
    ASSERT_EQ(f.Table.size(), 126u) << "tests/fixtures/gbk_cp936.txt missing or cut short";
    EXPECT_GT(f.Decodes.size(), 1000u);
    EXPECT_GT(f.Encodes.size(), 600u);
    EXPECT_FALSE(f.Ranges.empty());
}

TEST(Gbk_Fixture, Every_Pair_Of_The_Two_Byte_Table_Decodes_As_ICU_Does) {
    const std::vector<int> trails = Trail_Bytes();
    int wrong = 0;
    for (const auto& [lead, text] : Load().Table) {
        std::vector<std::string> expected = Characters(text);
        // Stops before the loop below indexes expected with positions taken from trails.
        ASSERT_EQ(expected.size(), trails.size()) << std::hex << lead;
        // The whole row in one call, then each pair alone.
        std::string row;
        for (int t : trails)
            row += {char(lead), char(t)};
        EXPECT_EQ(Gbk_To_Utf8(row), text) << "row " << std::hex << lead;
        for (std::size_t i = 0; i < trails.size(); ++i) {
            std::string pair{char(lead), char(trails[i])};
            // The counter rises only on a mismatch, and just the first 20 are printed; the rest
            // still count towards the check at the end.
            if (Gbk_To_Utf8(pair) != expected[i] && ++wrong <= 20)
                ADD_FAILURE() << Hex(pair) << " gives " << Hex(Gbk_To_Utf8(pair)) << ", ICU "
                              << Hex(expected[i]);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Gbk_Fixture, Bad_Bytes_Decode_As_ICU_Does) {
    for (const Pair_Case& c : Load().Decodes)
        EXPECT_EQ(Hex(Gbk_To_Utf8(c.In)), Hex(c.Out)) << Hex(c.In);
}

TEST(Gbk_Fixture, Ill_Formed_Utf8_Encodes_As_ICU_Does) {
    for (const Pair_Case& c : Load().Encodes)
        EXPECT_EQ(Hex(Utf8_To_Gbk(c.In)), Hex(c.Out)) << Hex(c.In);
}

TEST(Gbk_Fixture, Every_Code_Point_Encodes_As_ICU_Does) {
    // Builds the expected encoding by turning the decoding data round, then compares it with the
    // codec over the whole code point range.
    const Fixture& f = Load();
    // The code of each character: its pair in the table or its single byte.
    std::map<char32_t, std::string> code;
    const std::vector<int> trails = Trail_Bytes();
    for (const auto& [lead, text] : f.Table) {
        std::vector<std::string> chars = Characters(text);
        for (std::size_t i = 0; i < chars.size(); ++i) {
            std::size_t pos = 0;
            code[Next_Utf8_Code_Point(chars[i], pos)] = {char(lead), char(trails[i])};
        }
    }
    for (const Pair_Case& c : f.Decodes) {
        std::size_t pos = 0;
        // Adds single bytes that decode to exactly one character, such as 0x80 for the euro sign.
        // A pos short of the end would mean more than one character, and U+FFFD means that the
        // byte has no decoding.
        if (c.In.size() == 1 && static_cast<unsigned char>(c.In[0]) >= 0x80 && !c.Out.empty()) {
            char32_t ch = Next_Utf8_Code_Point(c.Out, pos);
            if (pos == c.Out.size() && ch != 0xFFFD)
                code[ch] = c.In;
        }
    }
    // A listed range wins, and its answer may be empty, meaning that the character vanishes from
    // the output. After that come ASCII, which stands for itself, and the reversed table, with "?"
    // for what remains.
    auto expected = [&](char32_t c) -> std::string {
        for (const Ignored_Range& r : f.Ranges) {
            if (c >= r.First && c <= r.Last)
                return r.Gbk;
        }
        if (c < 0x80)
            return std::string(1, char(c));
        auto it = code.find(c);
        return it == code.end() ? "?" : it->second;
    };
    // A block of code points at a time (the codec keeps no state between characters), then one
    // by one where a block differs, to name the character.
    int wrong = 0;
    // The last block starts at 0x10F000 and ends at 0x10FFFF, so the inner loops stay within
    // Unicode.
    for (char32_t block = 0; block <= 0x10FFFF; block += 0x1000) {
        std::string text, gbk;
        for (char32_t c = block; c < block + 0x1000; ++c) {
            // Surrogates have no well-formed UTF-8 encoding, so they are left out of both the text
            // and the expected bytes.
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            Append_Utf8(text, c);
            gbk += expected(c);
        }
        if (Utf8_To_Gbk(text) == gbk)
            continue;
        for (char32_t c = block; c < block + 0x1000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            std::string one;
            Append_Utf8(one, c);
            if (Utf8_To_Gbk(one) != expected(c) && ++wrong <= 20)
                ADD_FAILURE() << "U+" << std::hex << unsigned(c) << " gives " << Hex(Utf8_To_Gbk(one))
                              << ", ICU " << Hex(expected(c));
        }
        if (wrong == 0)
            ADD_FAILURE() << "block U+" << std::hex << unsigned(block) << " differs only when encoded whole";
        // Counts the block as well, so the final number is differing characters plus differing
        // blocks.
        ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
