/*
 * Feeds randomly damaged component and project files to the readers and checks that whatever comes
 * back is still usable. Two builders make valid seed files, one from the layout table and one
 * through the project's own writer, and Mutator damages a copy of a seed in each round. A
 * component file must be accepted or refused exactly as its size and area count demand. A project
 * must stay writable even after a failed read, and what it writes must read back to the same
 * bytes.
 */
#include "Model_Layout.h"
#include "Util_Scratch_Dir.h"
#include "model/Rebound_project.h"
#include "model/Test_component.h"
#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// Damages valid files the ways a disk, a cable or a careless copy does, and checks that the readers
// come back with a sound record whatever they return.
class Mutator {
public:
    // The tests pass a fixed seed, so a failing round comes up again when the same build is run
    // again.
    explicit Mutator(unsigned seed) : Random(seed) {}

    // Applies one to four kinds of damage on top of each other to its own copy of the bytes. It
    // stops once nothing is left, since the positions are drawn from 0 to size - 1.
    std::string operator()(std::string bytes) {
        const int rounds = Pick(1, 4);
        for (int r = 0; r < rounds && !bytes.empty(); ++r) {
            switch (Pick(0, 4)) {
            case 0:
                // The new size is at most size - 1, so this cut removes at least one byte.
                bytes.resize(std::size_t(Pick(0, int(bytes.size()) - 1)));
                break;
            case 1:
                for (int n = Pick(1, 8); n > 0; --n)
                    bytes[Where(bytes)] ^= char(1 << Pick(0, 7));
                break;
            case 2:
                Put_U32(bytes, Huge[Pick(0, int(std::size(Huge)) - 1)]);
                break;
            case 3:
                bytes.insert(Where(bytes), std::string(std::size_t(Pick(1, 64)), char(Pick(0, 255))));
                break;
            default:
                // A count that runs past the end is clamped by erase, so a position near the end
                // just removes the tail.
                bytes.erase(Where(bytes), std::size_t(Pick(1, 64)));
                break;
            }
        }
        return bytes;
    }

private:
    int Pick(int low, int high) {
        // A distribution whose upper bound lies below its lower one is undefined; max turns such a
        // range into the single value low.
        return std::uniform_int_distribution<int>(low, std::max(low, high))(Random);
    }
    std::size_t Where(const std::string& bytes) { return std::size_t(Pick(0, int(bytes.size()) - 1)); }
    // Overwrites four bytes at any offset, aligned or not, in the little-endian order of the
    // file's numbers. With exactly four bytes the only offset is 0; shorter data stays as it is.
    void Put_U32(std::string& bytes, uint32_t v) {
        if (bytes.size() < 4)
            return;
        std::size_t at = std::size_t(Pick(0, int(bytes.size()) - 4));
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xff);
    }

    // Edge values for a 32-bit length or count: the largest and smallest signed numbers, -1 as
    // 0xffffffff, zero, and 50 and 51 on either side of the area limit.
    static constexpr uint32_t Huge[] = {2000000000u, 0x7fffffffu, 0x80000000u, 0xffffffffu,
                                        51u,         50u,         0u,          65536u};
    std::mt19937 Random;
};

// The image ends right after the last area instead of filling all fifty places: 0 areas give 96
// bytes, 3 give 216 and 50 give 2096. Fields not set here stay zero.
std::string Valid_Component_File(int areas) {
    Layout::Record r(std::size_t(Layout::Head_Size + Layout::Area_Size * areas));
    r.Text(Layout::Name, Gbk("柱3"));
    // Packed as an MS-DOS date in the upper half: 33 years after 1980, month 5, day 20, which is
    // 2013-05-20. The time bits stay zero.
    r.U32(Layout::Date_Time, 33u << 25 | 5u << 21 | 20u << 16);
    r.Text(Layout::Device_Type, "QX580");
    r.U8(Layout::Areas_Number, uint8_t(areas));
    r.Text(Layout::Curve_File, Gbk("统一2011.CUR"));
    r.F32(Layout::Strength_Avg, 30.0f);
    for (int i = 0; i < areas; ++i) {
        // The field {k, 1} is made on the spot to address single bytes of the 16-byte rebound
        // array, which get 30 to 45.
        for (int k = 0; k < 16; ++k)
            r.U8({k, 1}, uint8_t(30 + k), i);
        r.F32(Layout::A_Rebound_Avg, 36.5f, i);
    }
    return r.Bytes;
}

// The components differ in their number of areas, so their blocks differ in length and damage to
// one shifts the next.
std::string Valid_Project_File() {
    Rebound_Project p;
    p.Project_Name = Gbk("某工程");
    p.Examine_Unit = Gbk("检测中心");
    for (int i = 0; i < 3; ++i) {
        R_Component* c = p.New_Component();
        c->Name = Gbk("梁") + std::to_string(i);
        c->Curve_File = Gbk("统一2011.CUR");
        for (int a = 0; a < 2 + i; ++a)
            c->Add_Area();
        c->Area(0).Rebound_Avg = 33.0f;
    }
    std::ostringstream out;
    EXPECT_TRUE(p.Write(out));
    return out.str();
}

// The count is the bound for walking the areas, so a larger value would lead past the last one.
void Expect_Sound(const R_Component& c) {
    EXPECT_LE(c.Areas_Number, R_Component::Max_Areas);
}

TEST(Mutated_Files, Component_Files) {
    const std::string seeds[] = {Valid_Component_File(0), Valid_Component_File(3), Valid_Component_File(50)};
    Mutator mutate(20130520);
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = mutate(seeds[round % 3]);
        std::istringstream in(bytes);
        _TESTCOMPONENT record;
        bool ok = Read_Test_Component(in, record);
        // Refused: an area count above 50, or a file that ends before its head and areas.
        EXPECT_EQ(ok, bytes.size() > 60 && uint8_t(bytes[60]) <= 50 &&
                          bytes.size() >= std::size_t(96 + 40 * uint8_t(bytes[60])));
        if (!ok)
            continue;
        R_Component c;
        c.From_Record(record);
        Expect_Sound(c);
        _TESTCOMPONENT again;
        c.To_Record(again);
        std::ostringstream out;
        EXPECT_TRUE(Write_Test_Component(out, again));
    }
}

TEST(Mutated_Files, Project_Files) {
    const std::string seed = Valid_Project_File();
    Mutator mutate(20110601);
    Scratch_Dir dir;
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = mutate(seed);
        Rebound_Project p;
        bool ok;
        if (round % 25 == 0) {
            // Now and then through a real file, the way the program opens it.
            Scratch_Dir::Write(dir / "m.prj", bytes);
            ok = p.Load(dir / "m.prj");
        } else {
            std::istringstream in(bytes);
            ok = p.Read(in);
        }
        // This also runs after a failed read, because the project keeps the components read up to
        // the failure.
        for (int i = 0; i < p.Components_Number(); ++i)
            Expect_Sound(*p.Get_Component(i));
        // Whatever was read writes out and reads back the same.
        std::ostringstream first;
        ASSERT_TRUE(p.Write(first));
        Rebound_Project q;
        std::istringstream back(first.str());
        ASSERT_TRUE(q.Read(back));
        std::ostringstream second;
        ASSERT_TRUE(q.Write(second));
        EXPECT_EQ(first.str(), second.str());
        if (ok) {
            // A good read can only shrink on writing, for instance when a text is cut at a NUL.
            // After a failed read the comparison would not hold, since a half-read component is
            // written with defaults in place of its missing items.
            EXPECT_LE(first.str().size(), bytes.size());
        }
    }
}

} // namespace
