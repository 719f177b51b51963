#include "Util_Scratch_Dir.h"
#include "model/File_source.h"
#include "model/Rebound_project.h"
#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A small file that reaches every kind of item: a long text, a stored NUL, a full component.
std::string Sample_File() {
    Rebound_Project p;
    p.Project_Name = Gbk("某工程");
    p.Examine_Reason = std::string(300, 'r');
    p.Fax_No = std::string("12\0"
                           "34",
                           5);
    p.Architecture_Type = 2;
    for (int i = 0; i < 3; ++i) {
        R_Component* c = p.New_Component();
        c->Name = Gbk("梁") + std::to_string(i);
        while (c->Areas_Number < (i == 2 ? 50u : unsigned(i + 1)))
            c->Add_Area();
        for (unsigned a = 0; a < c->Areas_Number; ++a) {
            c->Area(a).Pump_Corr = 0.5f * a;
            c->Area(a).Strength_Corrected = 30.0f + a;
            for (int k = 0; k < 16; ++k)
                c->Area(a).Rebounds[k] = uint8_t(20 + k + a);
        }
    }
    std::ostringstream out;
    EXPECT_TRUE(p.Write(out));
    return out.str();
}

// What a read left in the project: its bytes written out, and the values that are derived on reading.
std::string State(const Rebound_Project& p) {
    std::ostringstream out;
    EXPECT_TRUE(p.Write(out));
    for (int i = 0; i < p.Components_Number(); ++i) {
        const R_Component& c = *p.Get_Component(i);
        for (unsigned a = 0; a < c.Areas_Number; ++a)
            out << c.Area(a).Strength_Converted << ',';
        // The slots beyond the count are cleared, whichever way the areas were made.
        const R_Area cleared;
        std::ostringstream slot, clear;
        cleared.Write(clear);
        for (unsigned a = c.Areas_Number; a < R_Component::Max_Areas; ++a) {
            c.Area(a).Write(slot);
            EXPECT_EQ(slot.str(), clear.str()) << "slot " << a;
            EXPECT_EQ(c.Area(a).Strength_Converted, 0.0f) << "slot " << a;
            slot.str("");
        }
    }
    return out.str();
}

// Every cut of the file, and a large or refused number put at every offset: the stream reader, the
// memory reader, the file window (Load's reader; small windows so that every item and the area
// block meet a refill somewhere) and Load must agree on the outcome and on what they kept.
TEST(Project_Memory, Reads_From_Memory_As_From_A_Stream) {
    const std::string file = Sample_File();
    std::vector<std::string> inputs;
    for (std::size_t cut = 0; cut <= file.size(); ++cut)
        inputs.push_back(file.substr(0, cut));
    for (uint32_t value : {0xffffffffu, 2000000000u, 0x80000000u, 51u, 300u}) {
        for (std::size_t at = 0; at + 4 <= file.size(); at += 3) {
            std::string bytes = file;
            for (int k = 0; k < 4; ++k)
                bytes[at + k] = char((value >> (8 * k)) & 0xff);
            inputs.push_back(bytes);
        }
    }
    Scratch_Dir dir;
    int failures = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        Rebound_Project from_stream, from_memory;
        std::istringstream in(inputs[i]);
        const bool stream_ok = from_stream.Read(in);
        const bool memory_ok = from_memory.Read_Bytes(inputs[i]);
        ASSERT_EQ(stream_ok, memory_ok) << i;
        ASSERT_EQ(State(from_stream), State(from_memory)) << i;
        for (std::size_t size : {1u, 7u, 300u}) {
            std::istringstream file_in(inputs[i]);
            File_Window window(file_in, size);
            File_Source source(window);
            Rebound_Project windowed;
            ASSERT_EQ(windowed.Read_From(source), stream_ok) << i << " window " << size;
            ASSERT_EQ(State(windowed), State(from_stream)) << i << " window " << size;
        }
        failures += stream_ok ? 0 : 1;
        if (i % 40 == 0) {
            Scratch_Dir::Write(dir / "in.prj", inputs[i]);
            Rebound_Project loaded;
            ASSERT_EQ(loaded.Load(dir / "in.prj"), stream_ok) << i;
            ASSERT_EQ(State(loaded), State(from_stream)) << i;
        }
    }
    EXPECT_GT(failures, int(file.size())); // the cuts and most large numbers are damage
}

TEST(Project_Memory, Writes_To_Memory_The_Bytes_Of_The_Stream) {
    const std::string file = Sample_File();
    Rebound_Project p;
    ASSERT_TRUE(p.Read_Bytes(file));
    std::ostringstream out;
    ASSERT_TRUE(p.Write(out));
    std::string bytes = "head";
    ASSERT_TRUE(p.Write_Bytes(bytes));
    EXPECT_EQ(bytes, "head" + out.str());

    // A block the reader would refuse is refused here too, before anything is added.
    p.Get_Component(1)->Areas_Number = 51;
    bytes = "head";
    EXPECT_FALSE(p.Write_Bytes(bytes));
    EXPECT_EQ(bytes, "head");
}

} // namespace
