// The windowed project reader (Load's) on arbitrary bytes through windows of every small size: it
// must agree with the in-memory reader on the outcome and on what it kept.
#include "model/File_source.h"
#include "model/Rebound_project.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the window: 1 to 64 bytes, or the default.
    const std::size_t window_size = data[0] < 192 ? 1 + data[0] % 64 : File_Window::Default_Size;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    Rebound_Project from_memory;
    const bool read = from_memory.Read_Bytes(bytes);
    std::istringstream in(bytes);
    File_Window window(in, window_size);
    File_Source source(window);
    Rebound_Project windowed;
    if (windowed.Read_From(source) != read)
        std::abort();
    std::string a, b;
    if (!from_memory.Write_Bytes(a) || !windowed.Write_Bytes(b) || a != b)
        std::abort();
    return 0;
}
