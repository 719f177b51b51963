/*
 * Holds one component's settings, results and up to 50 areas, and moves them between memory, the
 * project file's block and the instrument record. Stream and in-memory loads and saves run through
 * the same templates, so the order of items is written once for reading and once for writing, and
 * the two must match. Reading goes head first, because the head carries the area count that the
 * area loop depends on. Area storage is raw until a constructor or Read_New makes the areas in
 * place. Record conversion copies field by field and derives the converted strength again.
 */
#include "model/R_component.h"

#include "model/Buffer_sink.h"
#include "model/Buffer_source.h"
#include "model/File_source.h"
#include "model/Labels.h"
#include "model/Size_sink.h"
#include "model/Stream_sink.h"
#include "model/Stream_source.h"
#include "model/Test_component.h"
#include "util/Gbk_codec.h"
#include "util/S_clock.h"

#include <cstring>
#include <new>
#include <string>
#include <type_traits>

namespace {

// "新构件", as its code page 936 bytes: converted, it would load the code page's tables in every
// run that reads a project, though the name is overwritten by the one read.
const std::string& Default_Name() {
    static const std::string name = "\xD0\xC2\xB9\xB9\xBC\xFE";
    return name;
}

} // namespace

// A project load makes one component per block: the defaults are taken without converting the
// name or formatting the date each time. The new array's first area is already clear.
R_Component::R_Component() : R_Component(S_String(S_Today_Text())) {}

R_Component::R_Component(const S_String& today) : R_Component(today, Areas_Later{}) {
    Make_Cleared_Areas(0);
}

// Leaves the union without any area object, so whoever calls this must make all 50 before one is
// read or assigned. The count still starts at 1.
R_Component::R_Component(const S_String& today, Areas_Later)
    : Name(Default_Name()), Test_Date(today), Produced_Date(today), Device_Type("QX580"),
      Examine_Basis("JGJ/T23-2011"), Areas_Number(1) {}

// Has to be written out: the union's areas have a virtual destructor, which would make a defaulted
// one deleted. The texts are still freed after the empty body.
R_Component::~R_Component() {}

void R_Component::Make_Cleared_Areas(unsigned from) {
    // With no constructor able to throw, the loop cannot stop halfway and leave some slots unmade.
    static_assert(std::is_nothrow_default_constructible_v<R_Area>);
    // Starting at 3 makes slots 3 to 49; starting at 50 makes none.
    for (unsigned i = from; i < Max_Areas; ++i)
        new (&Areas[i]) R_Area();
}

bool R_Component::Add_Area() {
    if (Areas_Number >= Max_Areas)
        return false;
    // The slot may hold old readings, since Remove_Area lowers the count without wiping the last
    // slot.
    Areas[Areas_Number].Clear();
    ++Areas_Number;
    return true;
}

bool R_Component::Remove_Area(unsigned index) {
    if (index >= Areas_Number)
        return false;
    // Later areas move down one place to keep their order: removing index 1 of 4 copies 2 to 1 and
    // 3 to 2, and slot 3 falls outside the count.
    for (unsigned i = index + 1; i < Areas_Number; ++i)
        Areas[i - 1] = Areas[i];
    --Areas_Number;
    return true;
}

std::unique_ptr<R_Component> R_Component::Clone() const {
    auto c = std::make_unique<R_Component>();
    c->Name = Name;
    c->Test_Date = Test_Date;
    c->Produced_Date = Produced_Date;
    c->Bak_Info = Bak_Info;
    c->Curve_File = Curve_File;
    c->Strength_Avg = Strength_Avg;
    c->Strength_Min = Strength_Min;
    c->Strength_Sd = Strength_Sd;
    c->Strength_E = Strength_E;
    c->Depth_Avg_Index = Depth_Avg_Index;
    c->Strength_Grade = Strength_Grade;
    c->Pump_Tag = Pump_Tag;
    c->Areas_Number = Areas_Number;
    c->Core_Strength_Corr = Core_Strength_Corr;
    c->Device_Type = Device_Type;
    c->Device_Num = Device_Num;
    c->Tester = Tester;
    c->Certificate_Serial = Certificate_Serial;
    c->Examine_Basis = Examine_Basis;
    c->Checked = Checked;
    // Slots past the count stay cleared in the copy, whatever the source still holds there.
    for (unsigned i = 0; i < Areas_Number && i < Max_Areas; ++i)
        c->Areas[i] = Areas[i];
    return c;
}

// Items must be read in exactly the order Write_To writes them; note that the minimum strength
// comes after the other three results. A failure keeps the fields read so far.
template <class Source> bool R_Component::Read_Head(Source& in) {
    if (!(Name.Read_From(in) && Test_Date.Read_From(in) && Produced_Date.Read_From(in) &&
          Bak_Info.Read_From(in) && Curve_File.Read_From(in) && Device_Type.Read_From(in) &&
          Device_Num.Read_From(in) && Tester.Read_From(in) && Certificate_Serial.Read_From(in) &&
          Examine_Basis.Read_From(in) && in.F32(Strength_Avg) && in.F32(Strength_Sd) && in.F32(Strength_E) &&
          in.F32(Strength_Min) && in.U32(Depth_Avg_Index) && in.I32(Strength_Grade) && in.U8(Pump_Tag)))
        return false;
    // Read into a local first, so a refused count never reaches Areas_Number and the area loops
    // stay within the array.
    uint32_t count = 0;
    if (!in.U32(count) || count > Max_Areas)
        return false;
    Areas_Number = count;
    return in.F32(Core_Strength_Corr) && in.U8(Checked);
}

// Fills areas that already exist, so they must have been made beforehand, and uses the count set
// by Read_Head. Slots past it are not touched.
template <class Source> bool R_Component::Read_Areas(Source& in) {
    for (unsigned i = 0; i < Areas_Number; ++i) {
        if (!Areas[i].Read_From(in))
            return false;
    }
    return true;
}

template <class Source> bool R_Component::Read_From(Source& in) {
    return Read_Head(in) && Read_Areas(in);
}

template <class Source>
std::unique_ptr<R_Component> R_Component::Read_New(Source& in, const S_String& today, bool& ok) {
    // Until its areas are made the component must not be seen; should a text's allocation throw,
    // it is freed with no area made, which is sound since areas are never destroyed one by one.
    std::unique_ptr<R_Component> c(new R_Component(today, Areas_Later{}));
    ok = c->Read_Head(in);
    // Decided at compile time: a source without Take goes straight to the item-by-item path below.
    if constexpr (requires { in.Take(std::size_t{}); }) {
        if (ok) {
            const unsigned count = c->Areas_Number;
            // All areas are taken as one piece: 3 areas need 129 bytes and start at offsets 0, 43
            // and 86. A null result falls through to reading them singly.
            if (const char* block = in.Take(std::size_t(count) * R_Area::Block_Size)) {
                // Plain local cursors: the areas' byte fields could alias anything held in memory.
                const auto* bytes = reinterpret_cast<const unsigned char*>(block);
                R_Area* area = c->Areas;
                for (unsigned i = 0; i < count; ++i, ++area, bytes += R_Area::Block_Size)
                    new (area) R_Area(bytes);
                // The slots after the last one read still have no object in them.
                c->Make_Cleared_Areas(count);
                return c;
            }
        }
    }
    // Done even when the head failed, because the project adds the component to its list before it
    // looks at ok.
    c->Make_Cleared_Areas(0);
    ok = ok && c->Read_Areas(in);
    return c;
}

template <class Sink> bool R_Component::Write_To(Sink& out) const {
    // A count the reader would refuse must not reach a file that is then reported as saved.
    if (Areas_Number > Max_Areas)
        return false;
    // Write_Bytes runs this once to measure and once to fill the buffer, so both passes must
    // produce the same number of bytes.
    if (!(Name.Write_To(out) && Test_Date.Write_To(out) && Produced_Date.Write_To(out) &&
          Bak_Info.Write_To(out) && Curve_File.Write_To(out) && Device_Type.Write_To(out) &&
          Device_Num.Write_To(out) && Tester.Write_To(out) && Certificate_Serial.Write_To(out) &&
          Examine_Basis.Write_To(out) && out.F32(Strength_Avg) && out.F32(Strength_Sd) &&
          out.F32(Strength_E) && out.F32(Strength_Min) && out.U32(Depth_Avg_Index) &&
          out.I32(Strength_Grade) && out.U8(Pump_Tag) && out.U32(Areas_Number) &&
          out.F32(Core_Strength_Corr) && out.U8(Checked)))
        return false;
    for (unsigned i = 0; i < Areas_Number; ++i) {
        if (!Areas[i].Write_To(out))
            return false;
    }
    return true;
}

// The template bodies are visible only in this file, so a new source or sink type needs its own
// line here to link.
template bool R_Component::Read_From(Stream_Source&);
template bool R_Component::Read_From(Buffer_Source&);
template bool R_Component::Read_From(File_Source&);
template std::unique_ptr<R_Component> R_Component::Read_New(Stream_Source&, const S_String&, bool&);
template std::unique_ptr<R_Component> R_Component::Read_New(Buffer_Source&, const S_String&, bool&);
template std::unique_ptr<R_Component> R_Component::Read_New(File_Source&, const S_String&, bool&);
template bool R_Component::Write_To(Stream_Sink&) const;
template bool R_Component::Write_To(Buffer_Sink&) const;
template bool R_Component::Write_To(Size_Sink&) const;

bool R_Component::Read(std::istream& in) {
    Stream_Source source(in);
    return Read_From(source);
}

bool R_Component::Write(std::ostream& out) const {
    Stream_Sink sink(out);
    return Write_To(sink);
}

bool R_Component::Import_Record(std::istream& in) {
    // Reading into a separate record leaves this component unchanged when the read fails.
    auto record = std::make_unique<_TESTCOMPONENT>();
    if (!Read_Test_Component(in, *record))
        return false;
    From_Record(*record);
    return true;
}

namespace {

// A record text: its bytes up to the first NUL, at most `limit` of them.
// The field's text up to its NUL or `limit`, cut between characters.
std::string Field_Text(const char* field, std::size_t limit) {
    // The limit is tested before the byte, so a field that fills its space without a NUL is not
    // read past its end.
    std::size_t n = 0;
    while (n < limit && field[n] != '\0')
        ++n;
    return std::string(field, Gbk_Cut(std::string_view(field, n), n));
}

} // namespace

void R_Component::From_Record(const _TESTCOMPONENT& r) {
    Name = Field_Text(r.Name, 7);
    char date[11];
    Format_Record_Date(r.Date_Time, date);
    Test_Date = date;
    Produced_Date = date;
    // A stored 255 becomes grade 0.
    Strength_Grade = r.Strength_Grade == 255 ? 0 : r.Strength_Grade;
    // A record count of 200 becomes 50, which keeps the loop below inside Areas.
    Areas_Number = r.Areas_Number <= Max_Areas ? r.Areas_Number : Max_Areas;
    Pump_Tag = r.Pump_Tag;
    Depth_Input_Style = r.Depth_Input_Style;
    Depth_Avg_Index = r.Depth_Avg_Index;
    Curve_File = Field_Text(r.Curve_File, 15);
    Device_Type = Field_Text(r.Device_Type, 7);
    Device_Num = Field_Text(r.Device_Num, 7);
    Strength_Avg = r.Strength_Avg;
    Strength_Min = r.Strength_Min;
    Strength_Sd = r.Strength_Sd;
    Strength_E = r.Strength_E;
    for (unsigned i = 0; i < Areas_Number; ++i) {
        const _TESTAREA& s = r.Areas[i];
        R_Area& a = Areas[i];
        a.Angle_Index = s.Angle_Index;
        a.Side_Index = s.Side_Index;
        a.Depth_Index = s.Depth_Index;
        a.Rebound_Avg = s.Rebound_Avg;
        a.Angle_Corr = s.Angle_Corr;
        a.Side_Corr = s.Side_Corr;
        a.Pump_Corr = s.Pump_Corr;
        a.Strength_Corrected = s.Strength_Corrected;
        std::memcpy(a.Rebounds, s.Rebounds, 16);
        // Must follow the two assignments it uses: 30.5 corrected with a pump correction of 1.5
        // gives 29.0.
        a.Strength_Converted = a.Strength_Corrected - a.Pump_Corr;
    }
}

void R_Component::To_Record(_TESTCOMPONENT& r) const {
    Head_To_Record(r);
    for (unsigned i = 0; i < Areas_Number && i < Max_Areas; ++i)
        Area_To_Record(Areas[i], r.Areas[i]);
}

// Name, dates and device texts in the record are left as they were. The masked numbers keep their
// low eight bits.
void R_Component::Head_To_Record(_TESTCOMPONENT& r) const {
    r.Strength_Grade = static_cast<uint8_t>(Strength_Grade & 0xff);
    r.Areas_Number = static_cast<uint8_t>(Areas_Number & 0xff);
    r.Pump_Tag = Pump_Tag;
    r.Depth_Input_Style = static_cast<uint8_t>(Depth_Input_Style & 0xff);
    r.Depth_Avg_Index = static_cast<uint8_t>(Depth_Avg_Index & 0xff);
    // At most 15 bytes are copied, so the closing NUL lands at index 15 or earlier.
    std::size_t n = Gbk_Cut(Curve_File.str(), 15);
    std::memcpy(r.Curve_File, Curve_File.c_str(), n);
    r.Curve_File[n] = '\0';
    r.Strength_Avg = Strength_Avg;
    r.Strength_Min = Strength_Min;
    r.Strength_Sd = Strength_Sd;
    r.Strength_E = Strength_E;
}

void Area_To_Record(const R_Area& a, _TESTAREA& s) {
    s.Angle_Index = a.Angle_Index;
    s.Side_Index = a.Side_Index;
    s.Depth_Index = a.Depth_Index;
    s.Rebound_Avg = a.Rebound_Avg;
    s.Pump_Corr = a.Pump_Corr;
    s.Strength_Corrected = a.Strength_Corrected;
    std::memcpy(s.Rebounds, a.Rebounds, 16);
}

// The pointer refers to a static text converted on the first call, so it stays valid after this
// component is gone.
const char* R_Component::Pump_Text() const {
    static const std::string yes = Gbk("是");
    static const std::string no = Gbk("否");
    return Pump_Tag != 0 ? yes.c_str() : no.c_str();
}

const std::string& R_Component::Depth_Avg_Text() const {
    // Capped rather than masked, so 256 is looked up as 255 and not as 0.
    return Labels::Depth(Depth_Avg_Index > 0xffu ? 0xffu : Depth_Avg_Index);
}

const std::string& R_Component::Grade_Text() const {
    return Labels::Grade(Strength_Grade);
}
