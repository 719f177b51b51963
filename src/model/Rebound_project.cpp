#include "model/Rebound_project.h"

#include "model/Stream_io.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"
#include "util/S_clock.h"
#include "util/S_trace.h"

#include <cstdio>
#include <fstream>
#include <new>

using namespace Stream_io;

Rebound_Project::Rebound_Project()
    : Project_Name(S_Today_Text() + Gbk(" 新工程")), Construction_Date(S_Today_Text()),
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

bool Rebound_Project::Write(std::ostream& out) const {
    if (!(Project_Name.Write(out) && Project_Address.Write(out) && Constructor.Write(out) &&
          Construction_Date.Write(out) && Agent_Unit.Write(out) && Agent_Date.Write(out) &&
          Design_Unit.Write(out) && Report_Date.Write(out) && Supervision_Unit.Write(out) &&
          Report_Serial.Write(out) && Monitor.Write(out) && Examine_Serial.Write(out) &&
          Concrete_Producer.Write(out) && Write_I32(out, Architecture_Type) && Examine_Unit.Write(out) &&
          Examine_Unit_Address.Write(out) && Unit_Certification_Serial.Write(out) &&
          Examine_Environment.Write(out) && Examine_Reason.Write(out) && Zip_Code.Write(out) &&
          Phone_No.Write(out) && Fax_No.Write(out) &&
          Write_U32(out, static_cast<uint32_t>(Components.size()))))
        return false;
    for (const auto& c : Components) {
        if (!c->Write(out))
            return false;
    }
    return true;
}

bool Rebound_Project::Read(std::istream& in) {
    if (!(Project_Name.Read(in) && Project_Address.Read(in) && Constructor.Read(in) &&
          Construction_Date.Read(in) && Agent_Unit.Read(in) && Agent_Date.Read(in) && Design_Unit.Read(in) &&
          Report_Date.Read(in) && Supervision_Unit.Read(in) && Report_Serial.Read(in) && Monitor.Read(in) &&
          Examine_Serial.Read(in) && Concrete_Producer.Read(in) && Read_I32(in, Architecture_Type) &&
          Examine_Unit.Read(in) && Examine_Unit_Address.Read(in) && Unit_Certification_Serial.Read(in) &&
          Examine_Environment.Read(in) && Examine_Reason.Read(in) && Zip_Code.Read(in) && Phone_No.Read(in) &&
          Fax_No.Read(in)))
        return false;
    uint32_t count = 0;
    if (!Read_U32(in, count))
        return false;
    // The count is not trusted for allocation: components are appended one block at a time.
    for (uint32_t i = 0; i < count; ++i) {
        R_Component* c = New_Component();
        if (!c || !c->Read(in))
            return false;
    }
    return true;
}

bool Rebound_Project::Load(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    try {
        return Read(in);
    } catch (...) {
        S_trace("project load failed with an exception");
        return false;
    }
}

bool Rebound_Project::Save(const std::filesystem::path& path) const {
    try {
        return Write_File_Atomic(path, [this](std::ostream& out) { return Write(out); });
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
    // A folder opens as a stream on some systems and would read as an empty component file.
    std::error_code ec;
    bool folder = std::filesystem::is_directory(file, ec);
    std::ifstream in;
    if (!folder)
        in.open(file, std::ios::binary);
    if (folder || !in) {
        report(Format_Message("构件文件[%s]打开失败！", display_name));
        return true;
    }
    R_Component* component = project.New_Component();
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
    if (!imported)
        report(Format_Message("构件文件[%s]导入失败！", display_name));
    return true;
}
