#pragma once

#include "model/R_area.h"
#include "model/S_string.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

struct _TESTCOMPONENT;

// One tested structural member with its settings, results and a fixed block of 50 areas.
class R_Component {
public:
    static constexpr unsigned Max_Areas = 50;

    R_Component();
    // The same with today's date text given: a load makes thousands and asks the clock once.
    explicit R_Component(const S_String& today);
    virtual ~R_Component();
    R_Component(const R_Component&) = delete;
    R_Component& operator=(const R_Component&) = delete;

    bool Add_Area();
    bool Remove_Area(unsigned index);
    std::unique_ptr<R_Component> Clone() const;

    // The project file's component block, its areas included.
    bool Read(std::istream& in);
    bool Write(std::ostream& out) const;
    // The block's one list of items, for a stream or for bytes in memory.
    template <class Source> bool Read_From(Source& in);
    // A new component read from `in`, as a new one then Read_From would give it (`ok` tells which):
    // areas read from memory are made from their bytes rather than cleared first and read again.
    template <class Source>
    static std::unique_ptr<R_Component> Read_New(Source& in, const S_String& today, bool& ok);
    template <class Sink> bool Write_To(Sink& out) const;

    bool Import_Record(std::istream& in);
    void From_Record(const _TESTCOMPONENT& record);
    void To_Record(_TESTCOMPONENT& record) const;
    // The head alone (settings, curve name, results): what a batch run of this component's areas
    // converts them by.
    void Head_To_Record(_TESTCOMPONENT& record) const;

    const char* Pump_Text() const;
    const std::string& Depth_Avg_Text() const;
    const std::string& Grade_Text() const;

    unsigned Get_Areas_Number() const { return Areas_Number; }
    const char* Get_Curve_File() const { return Curve_File.c_str(); }
    bool Get_Checked() const { return Checked != 0; }
    void Set_Checked(bool checked) { Checked = checked ? 1 : 0; }
    R_Area& Area(unsigned index) { return Areas[index]; }
    const R_Area& Area(unsigned index) const { return Areas[index]; }

    S_String Name;
    S_String Test_Date;
    S_String Produced_Date;
    S_String Bak_Info;
    int32_t Strength_Grade = 0;
    uint8_t Pump_Tag = 0;
    uint32_t Depth_Avg_Index = 0;
    S_String Curve_File;
    float Strength_Avg = 0.0f;
    float Strength_Min = 0.0f;
    float Strength_Sd = 0.0f;
    float Strength_E = 0.0f;
    float Core_Strength_Corr = 1.0f;
    S_String Device_Type;
    S_String Device_Num;
    S_String Tester;
    S_String Certificate_Serial;
    S_String Examine_Basis;
    // Inside the component: one allocation per component, which a load makes thousands of. In a
    // union so that the constructors make the areas themselves (Read_New from their bytes); an
    // area's destructor does nothing, so none is called.
    union {
        R_Area Areas[Max_Areas];
    };
    int32_t Depth_Input_Style = 0;
    uint32_t Areas_Number = 0;
    uint8_t Checked = 0;

private:
    struct Areas_Later {};
    R_Component(const S_String& today, Areas_Later);
    void Make_Cleared_Areas(unsigned from);
    template <class Source> bool Read_Head(Source& in);
    template <class Source> bool Read_Areas(Source& in);
};

struct _TESTAREA;
// The evaluation inputs and stored results of one area into a record element; the angle and face
// corrections and the unused byte are left as they were.
void Area_To_Record(const R_Area& area, _TESTAREA& element);
