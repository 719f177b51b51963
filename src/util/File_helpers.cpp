#include "util/File_helpers.h"

#include "util/Gbk_codec.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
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

fs::path Path_From_Gbk(std::string_view gbk) {
    std::string utf8 = Gbk_To_Utf8(gbk);
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Gbk_From_Path(const fs::path& path) {
    std::u8string u8 = path.u8string();
    return Utf8_To_Gbk(std::string(u8.begin(), u8.end()));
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
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' &&
           stem[3] <= '9';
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

std::optional<fs::path> Find_Entry_Ignore_Case(const fs::path& folder, std::string_view name) {
    // Only an entry of the folder itself: "..", "." or a path would lead elsewhere.
    if (!Is_Plain_File_Name(name))
        return std::nullopt;
    std::error_code ec;
    fs::path exact = folder / fs::path(std::u8string(name.begin(), name.end()));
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

namespace {

bool Flush_To_Disk(const fs::path& file) {
#ifdef _WIN32
    (void)file;
    return true;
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
    fs::path temp = Temporary_Beside(target);
    if (temp.empty())
        return false;
    bool ok = Write_Temporary(temp, writer) && Flush_To_Disk(temp);
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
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
