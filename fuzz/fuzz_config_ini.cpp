// Config.ini from arbitrary bytes: loading never fails hard, a save keeps what was loaded, and a
// second load and save change nothing (the file settles after one save).
#include "config/Rebound_tester_config.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so the result can be compared byte for byte; a file that cannot be opened
// gives an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The process id gives each parallel fuzzing process its own folder, so none overwrites
    // another's Config.ini between a save and a load.
    static const fs::path home =
        fs::temp_directory_path() / ("qx580-fuzz-config-" + std::to_string(::getpid()));
    fs::create_directories(home / "Setting");
    const fs::path file = home / "Setting" / "Config.ini";
    {
        // The inner scope closes the stream, so the bytes are flushed before Load_Config reads the
        // file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Rebound_Tester_Config config;
    config.Set_App_Dir(home);
    // The result is ignored: whether or not the bytes load, the save below must succeed.
    config.Load_Config();
    if (!config.Save_Config())
        std::abort();
    const std::string saved = Slurp(file);
    Rebound_Tester_Config again;
    again.Set_App_Dir(home);
    if (!again.Load_Config() || again.Area_Template != config.Area_Template ||
        again.Component_Template != config.Component_Template ||
        again.Default_Print_Template != config.Default_Print_Template ||
        again.Page_Header != config.Page_Header || again.Page_Footer != config.Page_Footer)
        std::abort();
    // Compared with the first save, not with the fuzzed bytes, which may be laid out differently.
    if (!again.Save_Config() || Slurp(file) != saved)
        std::abort();
    return 0;
}
