#include "util/File_helpers.h"

#include "util/Gbk_codec.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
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

thread_local std::string Last_Failure;

// The reason of a failed system call as the messages give it (GBK).
std::string Reason_Of(int error) {
    switch (error) {
    case 0:
        return {};
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return Gbk("磁盘空间不足");
    case EFBIG:
        return Gbk("文件超过系统允许的大小");
    case EROFS:
        return Gbk("文件只读");
    case EACCES:
    case EPERM:
        return Gbk("没有写入权限");
    case ENOENT:
    case ENOTDIR:
        return Gbk("文件夹不存在");
    default:
        // The system's own text is ASCII in the C locale the programs run in, so valid GBK.
        return std::strerror(error);
    }
}

// The scratch files of writes under way, kept where a signal handler can reach them without
// allocating: fixed slots of native path characters.
constexpr std::size_t Temporary_Slots = 8;
constexpr std::size_t Temporary_Path_Max = 4096;
struct Temporary_Slot {
    std::atomic<bool> Used{false};
    fs::path::value_type Path[Temporary_Path_Max];
};
Temporary_Slot Temporaries[Temporary_Slots];

// A slot holding `temp`, or -1 when all are taken or the name is too long (it is then only left
// to the ordinary clean-up).
int Register_Temporary(const fs::path& temp) {
    const auto& native = temp.native();
    if (native.size() >= Temporary_Path_Max)
        return -1;
    for (std::size_t i = 0; i < Temporary_Slots; ++i) {
        bool expected = false;
        if (Temporaries[i].Used.load() || !Temporaries[i].Used.compare_exchange_strong(expected, true))
            continue;
        std::memcpy(Temporaries[i].Path, native.c_str(), (native.size() + 1) * sizeof(fs::path::value_type));
        return int(i);
    }
    return -1;
}

void Release_Temporary(int slot) {
    if (slot >= 0)
        Temporaries[slot].Used.store(false);
}

// Unregisters the scratch file when the write is over, whichever way it ends.
struct Temporary_Guard {
    explicit Temporary_Guard(const fs::path& temp) : Slot(Register_Temporary(temp)) {}
    ~Temporary_Guard() { Release_Temporary(Slot); }
    Temporary_Guard(const Temporary_Guard&) = delete;
    Temporary_Guard& operator=(const Temporary_Guard&) = delete;
    int Slot;
};

void Unlink_Temporaries() {
    for (auto& slot : Temporaries) {
        if (slot.Used.load()) {
#ifdef _WIN32
            ::_wunlink(slot.Path);
#else
            ::unlink(slot.Path);
#endif
        }
    }
}

void On_Ending_Signal(int signal) {
    Unlink_Temporaries();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Scratch files older than this are left from a write that never ended (a crash, a power cut).
constexpr auto Stale_Age = std::chrono::hours(24);

bool Is_Scratch_Name(const fs::path& entry) {
    const std::u8string name = entry.filename().u8string();
    return name.size() > 11 && name.starts_with(u8".qx580-") && name.ends_with(u8".tmp");
}

void Remove_Stale_Temporaries(const fs::path& folder) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (!Is_Scratch_Name(it->path()) || !it->is_regular_file(ignored))
            continue;
        const auto written = it->last_write_time(ignored);
        if (!ignored && now - written > Stale_Age)
            fs::remove(it->path(), ignored);
    }
}

} // namespace

std::string Input_Problem(const fs::path& path) {
#ifdef _WIN32
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status))
        return Gbk("文件不存在");
    if (fs::is_directory(status))
        return Gbk("是文件夹");
    return fs::is_regular_file(status) ? std::string() : Gbk("不是普通文件（设备）");
#else
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return Gbk("文件不存在");
        if (error == EACCES || error == EPERM)
            return Gbk("没有读取权限");
        if (error == ENXIO) // a socket, or a FIFO device without a driver
            return Gbk("不是普通文件（套接字或设备）");
        return std::strerror(error);
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!known)
        return std::strerror(errno);
    if (S_ISREG(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return Gbk("是文件夹");
    if (S_ISFIFO(info.st_mode))
        return Gbk("不是普通文件（管道）");
    if (S_ISSOCK(info.st_mode))
        return Gbk("不是普通文件（套接字）");
    return Gbk("不是普通文件（设备）");
#endif
}

std::string Input_Kind_Note(const fs::path& path) {
    const std::string problem = Input_Problem(path);
    return problem.starts_with(Gbk("不是普通文件")) ? problem : std::string();
}

bool Open_Input_File(const fs::path& path, std::ifstream& in) {
    if (!Input_Problem(path).empty())
        return false;
    in.open(path, std::ios::binary);
    return bool(in);
}

std::string Last_Write_Failure() {
    return Last_Failure;
}

void Remove_Temporaries_Now() {
    Unlink_Temporaries();
}

void Remove_Temporaries_On_Signal() {
    // The end of the desktop session can also end the window through exit() (its display gone)
    // while a report's progress runs the event loop in the middle of a write.
    static const bool at_exit = std::atexit(Unlink_Temporaries) == 0;
    (void)at_exit;
#ifdef _WIN32
    const int signals[] = {SIGINT, SIGTERM};
#else
    // SIGHUP too: a closed terminal, and the end of the desktop session for a program started there.
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
#endif
    for (int signal : signals) {
        auto previous = std::signal(signal, On_Ending_Signal);
        // An ignored signal (nohup, a background job) stays ignored.
        if (previous == SIG_IGN)
            std::signal(signal, SIG_IGN);
    }
}

std::optional<fs::path> Write_Destination(const fs::path& target, std::string& reason) {
    std::error_code ec;
    fs::path real = target;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        // A dangling link is refused rather than made to create a file wherever it points.
        real = fs::canonical(target, ec);
        if (ec) {
            reason = Gbk("链接指向的文件不存在");
            return std::nullopt;
        }
    }
    const fs::file_status status = fs::status(real, ec);
    if (!fs::exists(status))
        return real;
    if (fs::is_directory(status)) {
        reason = Gbk("目标是文件夹");
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        reason = Gbk("目标不是普通文件（设备、管道或套接字）");
        return std::nullopt;
    }
#ifdef _WIN32
    DWORD attributes = GetFileAttributesW(real.c_str());
    const bool read_only = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
#else
    // Judged on the mode, not on access(): the owner's marking counts even for root.
    using fs::perms;
    const bool read_only = (status.permissions() &
                            (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
#endif
    if (read_only) {
        reason = Gbk("文件只读");
        return std::nullopt;
    }
    return real;
}

bool Same_File(const fs::path& a, const fs::path& b) {
#ifdef _WIN32
    auto id = [](const fs::path& p, BY_HANDLE_FILE_INFORMATION& info) {
        HANDLE h = CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        const bool ok = GetFileInformationByHandle(h, &info) != 0;
        CloseHandle(h);
        return ok;
    };
    BY_HANDLE_FILE_INFORMATION x{}, y{};
    return id(a, x) && id(b, y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
#else
    struct stat x {
    }, y{};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
#endif
}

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
    Remove_Stale_Temporaries(folder);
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
    errno = 0;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
        Last_Failure = Reason_Of(errno);
        return false;
    }
    bool ok = false;
    try {
        ok = writer(out);
    } catch (...) {
        ok = false;
    }
    out.flush();
    // A stream that failed failed in a system call (a full disk, a size limit): its errno tells why.
    if (!out.good())
        Last_Failure = Reason_Of(errno);
    ok = ok && out.good();
    out.close();
    if (out.fail() && Last_Failure.empty())
        Last_Failure = Reason_Of(errno);
    return ok && !out.fail();
}

// The replaced file's permission bits go to its successor.
bool Keep_Mode(const fs::path& temp, const fs::path& target) {
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (!fs::exists(status))
        return true;
    fs::permissions(temp, status.permissions() & fs::perms::all, ec);
    return !ec;
}

} // namespace

bool Write_File_Atomic(const fs::path& target_named, const std::function<bool(std::ostream&)>& writer) try {
    std::error_code ec;
    Last_Failure.clear();
    // Renaming over a folder would fail only after the whole write; refuse it at once.
    if (target_named.filename().empty() || fs::is_directory(target_named, ec)) {
        Last_Failure = Gbk("目标是文件夹");
        return false;
    }
    const std::optional<fs::path> destination = Write_Destination(target_named, Last_Failure);
    if (!destination)
        return false;
    const fs::path& target = *destination;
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
    if (temp.empty()) {
        Last_Failure = Reason_Of(errno);
        return false;
    }
    Temporary_Guard guard(temp);
    bool ok = Write_Temporary(temp, writer) && Flush_To_Disk(temp) && Keep_Mode(temp, target);
    if (ok) {
#ifdef _WIN32
        // Replaces the target in one step; a read-only or locked target fails and stays as it was.
        ok = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
             0;
#else
        fs::rename(temp, target, ec);
        ok = !ec;
#endif
        if (!ok && Last_Failure.empty())
            Last_Failure = Reason_Of(ec ? ec.value() : errno);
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
    Last_Failure.clear();
    const fs::path folder = target.parent_path();
    if (target.filename().empty() || fs::is_directory(target, ec)) {
        Last_Failure = Gbk("目标是文件夹");
        return false;
    }
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        Last_Failure = Gbk("文件夹不存在");
        return false;
    }
    // Refused before the library does all its work.
    if (!Write_Destination(target, Last_Failure))
        return false;
    // The writer fills a scratch file beside the target; the one replacing step then copies it in,
    // so the target is replaced exactly as every other save replaces its file.
    const fs::path scratch = Temporary_Beside(target);
    if (scratch.empty())
        return false;
    // The name is reserved; the library makes the file itself, so that "it made its file" tells.
    fs::remove(scratch, ec);
    Temporary_Guard guard(scratch);
    bool ok = false;
    try {
        errno = 0;
        ok = writer(scratch);
        if (!ok)
            Last_Failure = Reason_Of(errno);
        ok = ok && fs::is_regular_file(scratch, ec);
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
