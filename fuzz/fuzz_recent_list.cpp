// The recent-projects list read from arbitrary bytes: at most eight entries, each one Add would
// take, no duplicates, and what it holds comes back the same through its own file text.
#include "config/Recent_projects.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Recent_Projects list("unused");
    list.Read_Text(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto& paths = list.Paths();
    if (paths.size() > Recent_Projects::Max_Entries)
        std::abort();
    std::string text;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!Recent_Projects::Is_Listable(paths[i]) ||
            std::find(paths.begin(), paths.begin() + long(i), paths[i]) != paths.begin() + long(i))
            std::abort();
        text += paths[i] + "\r\n";
    }
    Recent_Projects again("unused");
    again.Read_Text(text);
    if (again.Paths() != paths)
        std::abort();
    return 0;
}
