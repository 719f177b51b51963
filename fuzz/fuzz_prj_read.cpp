// The project-file reader on arbitrary bytes. Whatever it keeps must write out and read back the same.
#include "model/Rebound_project.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Rebound_Project project;
    bool read = project.Read(in);
    // The in-memory reader that Load uses must agree with the stream reader, state included.
    Rebound_Project from_memory;
    if (from_memory.Read_Bytes(std::string_view(reinterpret_cast<const char*>(data), size)) != read)
        std::abort();
    for (int i = 0; i < project.Components_Number(); ++i) {
        if (project.Get_Component(i)->Areas_Number > R_Component::Max_Areas)
            std::abort();
    }
    std::ostringstream first;
    if (!project.Write(first))
        std::abort();
    std::string memory_bytes;
    if (!from_memory.Write_Bytes(memory_bytes) || memory_bytes != first.str())
        std::abort();
    Rebound_Project again;
    std::istringstream back(first.str());
    if (!again.Read(back))
        std::abort();
    std::ostringstream second;
    if (!again.Write(second) || second.str() != first.str())
        std::abort();
    return 0;
}
