#include "model/Rebound_project.h"

#include "model/Buffer_sink.h"
#include "model/Buffer_source.h"
#include "model/File_source.h"
#include "model/Size_sink.h"
#include "model/Stream_sink.h"
#include "model/Stream_source.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"
#include "util/S_clock.h"
#include "util/S_trace.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <limits>
#include <new>

// " 新工程" is spelled as its code page 936 bytes: converted, it would load the code page's tables
// in every run that reads a project, though the name is overwritten by the one read.
Rebound_Project::Rebound_Project()
    : Project_Name(S_Today_Text() + " \xD0\xC2\xB9\xA4\xB3\xCC"), Construction_Date(S_Today_Text()),
      Agent_Date(S_Today_Text()), Report_Date(S_Today_Text()) {}

R_Component* Rebound_Project::New_Component() {
    try {
        Components.push_back(std::make_unique<R_Component>());
        return Components.back().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool Rebound_Project::Remove_Component(int index) {
    if (index < 0 || index >= Components_Number())
        return false;
    Components.erase(Components.begin() + index);
    return true;
}

void Rebound_Project::Clear_Components() {
    Components.clear();
}

R_Component* Rebound_Project::Get_Component(int index) const {
    if (index < 0 || index >= Components_Number())
        return nullptr;
    return Components[static_cast<std::size_t>(index)].get();
}

int Rebound_Project::Checked_Number() const {
    int n = 0;
    for (const auto& c : Components)
        n += c->Checked != 0 ? 1 : 0;
    return n;
}

template <class Sink> bool Rebound_Project::Write_To(Sink& out) const {
    if (!(Project_Name.Write_To(out) && Project_Address.Write_To(out) && Constructor.Write_To(out) &&
          Construction_Date.Write_To(out) && Agent_Unit.Write_To(out) && Agent_Date.Write_To(out) &&
          Design_Unit.Write_To(out) && Report_Date.Write_To(out) && Supervision_Unit.Write_To(out) &&
          Report_Serial.Write_To(out) && Monitor.Write_To(out) && Examine_Serial.Write_To(out) &&
          Concrete_Producer.Write_To(out) && out.I32(Architecture_Type) && Examine_Unit.Write_To(out) &&
          Examine_Unit_Address.Write_To(out) && Unit_Certification_Serial.Write_To(out) &&
          Examine_Environment.Write_To(out) && Examine_Reason.Write_To(out) && Zip_Code.Write_To(out) &&
          Phone_No.Write_To(out) && Fax_No.Write_To(out) &&
          out.U32(static_cast<uint32_t>(Components.size()))))
        return false;
    for (const auto& c : Components) {
        if (!c->Write_To(out))
            return false;
    }
    return Write_Extension(out);
}

// The settings the component block lacks, in one block after the last component: earlier
// versions stop after the announced components and never see it. Written only when a component
// needs it, so a project of defaults keeps the bytes it always had.
template <class Sink> bool Rebound_Project::Write_Extension(Sink& out) const {
    namespace X = Project_Extension;
    const bool needed = std::any_of(Components.begin(), Components.end(),
                                    [](const auto& c) { return c->Depth_Input_Style != 0; });
    if (!needed)
        return true;
    const std::uint64_t length = 8 + std::uint64_t(Components.size()) * X::Record_Size;
    if (length > std::numeric_limits<uint32_t>::max())
        return false;
    if (!(out.Bytes(X::Tag, sizeof X::Tag) && out.U32(X::Version) && out.U32(static_cast<uint32_t>(length)) &&
          out.U32(static_cast<uint32_t>(Components.size())) && out.U32(X::Record_Size)))
        return false;
    for (const auto& c : Components) {
        if (!out.I32(c->Depth_Input_Style))
            return false;
    }
    return true;
}

// Nothing after the last component, or exactly one extension block for exactly these components:
// any other byte there (zeros, noise, a second project glued on) makes the file damaged.
template <class Source> bool Rebound_Project::Read_Extension(Source& in, std::size_t first) {
    namespace X = Project_Extension;
    if (in.At_End())
        return true;
    char tag[sizeof X::Tag];
    uint32_t version = 0, length = 0, count = 0, record_size = 0;
    if (!(in.Bytes(tag, sizeof tag) && std::equal(tag, tag + sizeof tag, X::Tag) && in.U32(version) &&
          version >= 1 && in.U32(length) && in.U32(count) && in.U32(record_size)))
        return false;
    // Later versions only add fields at the end of a record; a record this version cannot read
    // whole, or a length that does not hold exactly the records, is damage.
    const std::size_t components = Components.size() - first;
    if (count != components || record_size < X::Record_Size || record_size > X::Max_Record_Size ||
        length != 8 + std::uint64_t(count) * record_size)
        return false;
    char rest[X::Max_Record_Size];
    for (std::size_t i = first; i < Components.size(); ++i) {
        int32_t style = 0;
        if (!(in.I32(style) && in.Bytes(rest, record_size - X::Record_Size)))
            return false;
        Components[i]->Depth_Input_Style = style;
    }
    return in.At_End();
}

template <class Source> bool Rebound_Project::Read_From(Source& in) {
    if (!(Project_Name.Read_From(in) && Project_Address.Read_From(in) && Constructor.Read_From(in) &&
          Construction_Date.Read_From(in) && Agent_Unit.Read_From(in) && Agent_Date.Read_From(in) &&
          Design_Unit.Read_From(in) && Report_Date.Read_From(in) && Supervision_Unit.Read_From(in) &&
          Report_Serial.Read_From(in) && Monitor.Read_From(in) && Examine_Serial.Read_From(in) &&
          Concrete_Producer.Read_From(in) && in.I32(Architecture_Type) && Examine_Unit.Read_From(in) &&
          Examine_Unit_Address.Read_From(in) && Unit_Certification_Serial.Read_From(in) &&
          Examine_Environment.Read_From(in) && Examine_Reason.Read_From(in) && Zip_Code.Read_From(in) &&
          Phone_No.Read_From(in) && Fax_No.Read_From(in)))
        return false;
    uint32_t count = 0;
    if (!in.U32(count))
        return false;
    const std::size_t first = Components.size();
    // The count is not trusted for allocation: components are appended one block at a time.
    // Their default dates are today's, read from the clock once.
    const S_String today = S_Today_Text();
    for (uint32_t i = 0; i < count; ++i) {
        bool ok = false;
        try {
            Components.push_back(R_Component::Read_New(in, today, ok));
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (!ok)
            return false;
    }
    return Read_Extension(in, first);
}

template bool Rebound_Project::Read_From(Stream_Source&);
template bool Rebound_Project::Read_From(Buffer_Source&);
template bool Rebound_Project::Read_From(File_Source&);
template bool Rebound_Project::Write_To(Stream_Sink&) const;
template bool Rebound_Project::Write_To(Buffer_Sink&) const;
template bool Rebound_Project::Write_To(Size_Sink&) const;

bool Rebound_Project::Write(std::ostream& out) const {
    Stream_Sink sink(out);
    return Write_To(sink);
}

bool Rebound_Project::Read(std::istream& in) {
    Stream_Source source(in);
    return Read_From(source);
}

bool Rebound_Project::Write_Bytes(std::string& bytes) const {
    // Sized first: growing a buffer of many megabytes by doubling copies and faults it in twice over.
    Size_Sink size;
    if (!Write_To(size))
        return false;
    const std::size_t at = bytes.size();
    bytes.resize(at + size.Size);
    Buffer_Sink sink(bytes.data() + at, size.Size);
    if (Write_To(sink) && sink.Left() == 0)
        return true;
    bytes.resize(at);
    return false;
}

bool Rebound_Project::Read_Bytes(std::string_view bytes) {
    Buffer_Source source(bytes);
    return Read_From(source);
}

bool Rebound_Project::Load(const std::filesystem::path& path) {
    // Only a regular file: a folder, a device or a FIFO (which would block) is no project.
    std::ifstream in;
    if (!Open_Input_File(path, in))
        return false;
    try {
        // Through a window of the file's bytes: as quick as reading it whole, without holding the
        // whole file beside the components made of it.
        File_Window window(in);
        File_Source source(window);
        const std::size_t before = Components.size();
        if (!Read_From(source))
            return false;
        // A file of nothing but zeros reads as a project without details or components: it is a
        // blank or wiped file, not a project anybody saved.
        return !(Components.size() == before && Architecture_Type == 0 && All_Details_Empty());
    } catch (...) {
        S_trace("project load failed with an exception");
        return false;
    }
}

const std::array<S_String Rebound_Project::*, 21>& Rebound_Project::Detail_Texts() {
    static const std::array<S_String Rebound_Project::*, 21> texts = {
        &Rebound_Project::Project_Name,
        &Rebound_Project::Project_Address,
        &Rebound_Project::Constructor,
        &Rebound_Project::Construction_Date,
        &Rebound_Project::Agent_Unit,
        &Rebound_Project::Agent_Date,
        &Rebound_Project::Design_Unit,
        &Rebound_Project::Report_Date,
        &Rebound_Project::Supervision_Unit,
        &Rebound_Project::Report_Serial,
        &Rebound_Project::Monitor,
        &Rebound_Project::Examine_Serial,
        &Rebound_Project::Concrete_Producer,
        &Rebound_Project::Examine_Unit,
        &Rebound_Project::Examine_Unit_Address,
        &Rebound_Project::Unit_Certification_Serial,
        &Rebound_Project::Examine_Environment,
        &Rebound_Project::Examine_Reason,
        &Rebound_Project::Zip_Code,
        &Rebound_Project::Phone_No,
        &Rebound_Project::Fax_No};
    return texts;
}

bool Rebound_Project::All_Details_Empty() const {
    for (auto field : Detail_Texts())
        if (!(this->*field).empty())
            return false;
    return true;
}

void Rebound_Project::Take_Over_Loaded(Rebound_Project& loaded) {
    Components.reserve(Components.size() + loaded.Components.size());
    for (auto& component : loaded.Components)
        Components.push_back(std::move(component));
    loaded.Components.clear();
    for (auto field : Detail_Texts())
        this->*field = loaded.*field;
    Architecture_Type = loaded.Architecture_Type;
}

bool Rebound_Project::Save(const std::filesystem::path& path) const {
    try {
        std::string bytes;
        if (!Write_Bytes(bytes))
            return false;
        return Write_File_Atomic(path, [&bytes](std::ostream& out) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return out.good();
        });
    } catch (...) {
        S_trace("project save failed with an exception");
        return false;
    }
}

namespace {

std::string Format_Message(const char* utf8_format, const std::string& gbk_arg) {
    std::string format = Gbk(utf8_format);
    std::string out;
    std::size_t at = format.find("%s");
    out = format.substr(0, at) + gbk_arg + (at == std::string::npos ? "" : format.substr(at + 2));
    return out;
}

} // namespace

bool Import_Component_File(Rebound_Project& project, const std::filesystem::path& file,
                           const std::string& display_name,
                           const std::function<void(const std::string& message)>& report) {
    // Only a regular file: a folder would read as an empty component file, a FIFO would block.
    std::ifstream in;
    if (!Open_Input_File(file, in)) {
        report(Format_Message("构件文件[%s]打开失败！", display_name) + Input_Kind_Note(file));
        return true;
    }
    // The component joins the project only once its file was read: a refused file adds nothing.
    std::unique_ptr<R_Component> component;
    try {
        component = std::make_unique<R_Component>();
    } catch (const std::bad_alloc&) {
    }
    if (!component) {
        report(Gbk("构件新建失败！"));
        return false;
    }
    bool imported = false;
    try {
        imported = component->Import_Record(in);
    } catch (...) {
        S_trace("component file import failed with an exception");
    }
    if (!imported) {
        report(Format_Message("构件文件[%s]导入失败！", display_name));
        return true;
    }
    try {
        project.Components.push_back(std::move(component));
    } catch (const std::bad_alloc&) {
        report(Gbk("构件新建失败！"));
        return false;
    }
    return true;
}
