#pragma once

#include "model/R_component.h"
#include "model/S_string.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The block after the last component that holds the settings the component block lacks
// (docs/project-file.md): a tag, a version, the length of what follows, then the component
// count, the size of one component's record and one record per component.
namespace Project_Extension {
inline constexpr char Tag[8] = {'Q', 'X', '5', '8', '0', 'E', 'X', 'T'};
inline constexpr uint32_t Version = 1;
// Version 1's record: the carbonation-depth mode (Depth_Input_Style) as a 32-bit integer.
inline constexpr uint32_t Record_Size = 4;
// Room for later settings, bounded so that a reader never holds more than this of one record.
inline constexpr uint32_t Max_Record_Size = 256;
} // namespace Project_Extension

// The project: administrative details and an ordered, unbounded list of owned components.
class Rebound_Project {
public:
    Rebound_Project();
    virtual ~Rebound_Project() { Clear_Components(); }
    Rebound_Project(const Rebound_Project&) = delete;
    Rebound_Project& operator=(const Rebound_Project&) = delete;

    R_Component* New_Component();
    bool Remove_Component(int index);
    void Clear_Components();
    R_Component* Get_Component(int index) const;
    int Components_Number() const { return static_cast<int>(Components.size()); }
    int Checked_Number() const;

    // The project file. Load appends the file's components and replaces the details; a failed
    // Load keeps what was read. Bytes after the last component other than one extension block,
    // or a file of nothing but zeros, make the file damaged. Save never leaves a damaged file in
    // place of the previous one.
    bool Load(const std::filesystem::path& path);
    // What a successful Load into a fresh project brings: its details replace these and its
    // components move to the end of this list. Commands load into a fresh project and take it
    // over only on success, so a damaged file changes nothing.
    void Take_Over_Loaded(Rebound_Project& loaded);
    bool Save(const std::filesystem::path& path) const;
    bool Read(std::istream& in);
    bool Write(std::ostream& out) const;
    // The same from and to bytes in memory: Load reads a file whole, Save writes it in one go.
    // Write_Bytes appends the file to `bytes`, or on failure leaves `bytes` as it was.
    bool Read_Bytes(std::string_view bytes);
    bool Write_Bytes(std::string& bytes) const;
    // The file's one list of items, for a stream or for bytes in memory.
    template <class Source> bool Read_From(Source& in);
    template <class Sink> bool Write_To(Sink& out) const;

    S_String Project_Name;
    S_String Project_Address;
    S_String Constructor;
    S_String Construction_Date;
    S_String Agent_Unit;
    S_String Agent_Date;
    S_String Design_Unit;
    S_String Report_Date;
    S_String Supervision_Unit;
    S_String Report_Serial;
    S_String Monitor;
    S_String Examine_Serial;
    S_String Concrete_Producer;
    int32_t Architecture_Type = 0;
    S_String Examine_Unit;
    S_String Examine_Unit_Address;
    S_String Unit_Certification_Serial;
    S_String Examine_Environment;
    S_String Examine_Reason;
    S_String Zip_Code;
    S_String Phone_No;
    S_String Fax_No;
    std::vector<std::unique_ptr<R_Component>> Components;

    // The 21 detail texts (the structure type is the one number among the details).
    static const std::array<S_String Rebound_Project::*, 21>& Detail_Texts();

private:
    bool All_Details_Empty() const;
    template <class Sink> bool Write_Extension(Sink& out) const;
    // The extension block for the components read from `first` on, or nothing at all.
    template <class Source> bool Read_Extension(Source& in, std::size_t first);
};

// Imports one instrument component file into a new component at the end of the project.
// Messages (GBK) go to `report`. Returns false only when the whole import must stop
// ("构件新建失败！"); an unreadable or refused file is reported and the import goes on.
// `display_name` (GBK) is the name as the user chose it, shown in the messages.
bool Import_Component_File(Rebound_Project& project, const std::filesystem::path& file,
                           const std::string& display_name,
                           const std::function<void(const std::string& message)>& report);
