#include "util/File_helpers.h"

#include "util/Gbk_codec.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#ifdef _WIN32
// _wopen and its flags, for creating a temporary exclusively.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

fs::path Path_From_Utf8(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8_From_Path(const fs::path& path) {
    std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

fs::path Path_From_Gbk(std::string_view gbk) {
    return Path_From_Utf8(Gbk_To_Utf8(gbk));
}

std::string Gbk_From_Path(const fs::path& path) {
    return Utf8_To_Gbk(Utf8_From_Path(path));
}

namespace {

// Windows opens a device, not a file, for these names, whatever the extension.
bool Is_Device_Name(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (char& c : stem) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
        stem == "CONOUT$")
        return true;
    if (!stem.starts_with("COM") && !stem.starts_with("LPT"))
        return false;
    // COM1 to COM9, and COM¹, COM², COM³ (UTF-8), which Windows takes for the same ports.
    std::string_view number = std::string_view(stem).substr(3);
    return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

// Characters no Windows file name may hold: a name with one names no file there.
bool Is_Forbidden_Char(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
           c == '>' || c == '|';
}

} // namespace

bool Is_Plain_File_Name(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos || name == ".")
        return false;
    for (char c : name) {
        if (Is_Forbidden_Char(c))
            return false;
    }
    return !Is_Device_Name(name);
}

bool Is_Plain_Gbk_File_Name(std::string_view gbk) {
    return Is_Plain_File_Name(Gbk_To_Utf8(gbk));
}

#ifndef _WIN32
namespace {

// Folds ASCII letters only: the names are GBK or UTF-8, whose multi-byte units never hold ASCII
// letters in UTF-8, and GBK names are converted to UTF-8 before they get here.
std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

} // namespace
#endif

std::optional<fs::path> Find_Entry_Ignore_Case(const fs::path& folder, std::string_view name) {
    // Only an entry of the folder itself: "..", "." or a path would lead elsewhere.
    if (!Is_Plain_File_Name(name))
        return std::nullopt;
#ifdef _WIN32
    // The file system ignores case itself (beyond ASCII too); the entry's own spelling comes from
    // the folder, so a name shown or stored is the one on disk.
    WIN32_FIND_DATAW data;
    HANDLE found = FindFirstFileW((folder / Path_From_Utf8(name)).c_str(), &data);
    if (found == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FindClose(found);
    return folder / fs::path(data.cFileName);
#else
    std::error_code ec;
    fs::path exact = folder / Path_From_Utf8(name);
    if (fs::exists(exact, ec))
        return exact;
    std::string wanted = Fold(name);
    std::optional<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::u8string entry = it->path().filename().u8string();
        if (Fold(std::string(entry.begin(), entry.end())) == wanted) {
            // Several case variants: take the first in name order, so the choice is stable.
            if (!found || it->path().filename() < found->filename())
                found = it->path();
        }
    }
    return found;
#endif
}

std::optional<fs::path> Find_Plain_File(const fs::path& folder, std::string_view gbk_name) {
    // Judged on the decoded name: a GBK trail byte may be 0x5C, which is no separator there.
    std::string utf8 = Gbk_To_Utf8(gbk_name);
    if (!Is_Plain_File_Name(utf8))
        return std::nullopt;
    auto found = Find_Entry_Ignore_Case(folder, utf8);
    std::error_code ec;
    if (found && !fs::is_regular_file(*found, ec))
        return std::nullopt;
    return found;
}

bool Prepare_Home_Folder(const fs::path& home, const fs::path& bundled) {
    std::error_code ec;
    if (fs::exists(home, ec))
        return fs::is_directory(home, ec);
    if (!fs::is_directory(bundled, ec))
        return false;
    fs::path temp = home;
    temp += ".new";
    fs::remove_all(temp, ec);
    fs::create_directories(temp.parent_path(), ec);
    fs::copy(bundled, temp, fs::copy_options::recursive, ec);
    if (!ec)
        fs::rename(temp, home, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove_all(temp, ignored);
        return false;
    }
    return true;
}

bool S_Is_Hidden_Or_System(const fs::path& entry) {
    std::u8string name = entry.filename().u8string();
    if (!name.empty() && name.front() == u8'.')
        return true;
#ifdef _WIN32
    DWORD attributes = GetFileAttributesW(entry.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
#else
    return false;
#endif
}

namespace {

bool Flush_To_Disk(const fs::path& file) {
#ifdef _WIN32
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool ok = FlushFileBuffers(handle) != 0;
    CloseHandle(handle);
    return ok;
#else
    int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

} // namespace

namespace {

// Creates `temp` only when no entry of that name exists, so two writers never share a temporary
// and an entry that appeared meanwhile (a file, a link) is never written through.
bool Create_Exclusive(const fs::path& temp) {
#ifndef _WIN32
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
#else
    // The Windows equivalent of O_EXCL: _O_CREAT | _O_EXCL on the wide name.
    int fd = ::_wopen(temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return false;
    ::_close(fd);
    return true;
#endif
}

// A fresh, short name beside the target, already created; empty when none could be made. Short
// whatever the target's length, so a target of a name near the system's limit can still be written;
// it starts with a dot so that folder listings (the curve list) pass over it.
fs::path Temporary_Beside(const fs::path& target) {
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::random_device rd;
    for (int attempt = 0; attempt < 64; ++attempt) {
        fs::path temp = folder / (".qx580-" + std::to_string(100000 + rd() % 900000) + ".tmp");
        if (Create_Exclusive(temp))
            return temp;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

bool Write_Temporary(const fs::path& temp, const std::function<bool(std::ostream&)>& writer) {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    bool ok = false;
    try {
        ok = writer(out);
    } catch (...) {
        ok = false;
    }
    out.flush();
    ok = ok && out.good();
    out.close();
    return ok && !out.fail();
}

} // namespace

bool Write_File_Atomic(const fs::path& target, const std::function<bool(std::ostream&)>& writer) try {
    std::error_code ec;
    // Renaming over a folder would fail only after the whole write; refuse it at once.
    if (target.filename().empty() || fs::is_directory(target, ec))
        return false;
#ifdef _WIN32
    // "CON.prj" (and its temporary "CON.prj.tmp1") would be the console, not a file.
    if (Is_Device_Name(Utf8_From_Path(target.filename())))
        return false;
    // A read-only file stays as its owner marked it (Windows refuses to replace it; say so first,
    // before anything is written).
    DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
#endif
    fs::path temp = Temporary_Beside(target);
    if (temp.empty())
        return false;
    bool ok = Write_Temporary(temp, writer) && Flush_To_Disk(temp);
    if (ok) {
#ifdef _WIN32
        // Replaces the target in one step; a read-only or locked target fails and stays as it was.
        ok = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
             0;
#else
        fs::rename(temp, target, ec);
        ok = !ec;
#endif
    }
    if (!ok)
        fs::remove(temp, ec);
    return ok;
} catch (...) {
    return false;
}

bool Write_File_Atomic_Named(const fs::path& target,
                             const std::function<bool(const fs::path& temp)>& writer) try {
    // A library writing by name reports a missing folder only after all its work, and loudly.
    std::error_code ec;
    const fs::path folder = target.parent_path();
    if (target.filename().empty() || fs::is_directory(target, ec) ||
        (!folder.empty() && !fs::is_directory(folder, ec)))
        return false;
    // The writer fills a scratch file beside the target; the one replacing step then copies it in,
    // so the target is replaced exactly as every other save replaces its file.
    const fs::path scratch = Temporary_Beside(target);
    if (scratch.empty())
        return false;
    // The name is reserved; the library makes the file itself, so that "it made its file" tells.
    fs::remove(scratch, ec);
    bool ok = false;
    try {
        ok = writer(scratch) && fs::is_regular_file(scratch, ec);
        if (ok) {
            std::ifstream in(scratch, std::ios::binary);
            const bool empty = fs::file_size(scratch, ec) == 0;
            ok = in && !ec && Write_File_Atomic(target, [&](std::ostream& out) {
                     return empty || bool(out << in.rdbuf());
                 });
        }
    } catch (...) {
        ok = false;
    }
    fs::remove(scratch, ec);
    return ok;
} catch (...) {
    return false;
}

void Let_Oversized_Writes_Fail() {
#ifndef _WIN32
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Windows has no file-size signal: a write past a quota simply fails there.
}
