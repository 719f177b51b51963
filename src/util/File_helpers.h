#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// A UTF-8 text as a path and back, on every platform (a plain std::string would be taken in the
// ANSI code page on Windows).
std::filesystem::path Path_From_Utf8(std::string_view utf8);
std::string Utf8_From_Path(const std::filesystem::path& path);

// A file name held in a record or a setting is GBK; the file system wants its own encoding.
std::filesystem::path Path_From_Gbk(std::string_view gbk);
std::string Gbk_From_Path(const std::filesystem::path& path);

// Called first by every program: a write past the file-size limit (ulimit -f) then fails and is
// reported like any other failed write, instead of the process being killed by SIGXFSZ.
void Let_Oversized_Writes_Fail();

// True for a bare file name: not empty, no separator, no drive, not "." or "..", not absolute; nor
// a name no Windows file can have (control characters, *?"<>|, device names such as "CON.CUR",
// "COM1", "CONOUT$").
// Names from records and settings must pass this before they are looked up. The name is UTF-8:
// a GBK name must be decoded first, since its trail bytes may be 0x5C ('\\').
bool Is_Plain_File_Name(std::string_view name);
// The same for a name held as GBK bytes (a record's curve name, a template name from the settings).
bool Is_Plain_Gbk_File_Name(std::string_view gbk);

// The entry of `folder` called `name` (UTF-8), ignoring case when no exact match exists: the home
// folders come from systems that treat "Report" and "report" as one. Empty when nothing matches
// or when `name` is not a plain file name.
std::optional<std::filesystem::path> Find_Entry_Ignore_Case(const std::filesystem::path& folder,
                                                            std::string_view name);

// `folder`/`gbk_name` resolved as above, or empty when the name is not plain or nothing matches.
std::optional<std::filesystem::path> Find_Plain_File(const std::filesystem::path& folder,
                                                     std::string_view gbk_name);

// Makes the home folder `home` as a copy of `bundled` (the read-only one an installation keeps
// beside the program) when `home` does not exist yet: the first start. An existing home is left
// as it is, since it holds the user's curves, templates and settings. The copy is made under a
// temporary name and renamed, so an interrupted first start leaves no half home. True when
// `home` is a folder afterwards.
bool Prepare_Home_Folder(const std::filesystem::path& home, const std::filesystem::path& bundled);

// True for an entry a folder listing should pass over: one whose name starts with "." (our own
// temporaries among them) and, on Windows, one with the hidden or system attribute (desktop.ini,
// Thumbs.db).
bool S_Is_Hidden_Or_System(const std::filesystem::path& entry);

// Writes through a temporary file in the target's folder, flushed and renamed over the target,
// so the previous file survives any failure. On Windows a device name ("CON.prj") is refused. The writer
// returns false to abandon the write. Only a regular file is written: a symlink writes the file it
// points to (in that file's folder, so the link stays); a dangling link, a device, a FIFO, a socket
// and a read-only file are refused. A replaced file keeps its mode.
bool Write_File_Atomic(const std::filesystem::path& target, const std::function<bool(std::ostream&)>& writer);

// The same for a writer that opens the file itself by name (a library that takes a file name):
// `writer` creates and fills the temporary file at the path it is given.
bool Write_File_Atomic_Named(const std::filesystem::path& target,
                             const std::function<bool(const std::filesystem::path& temp)>& writer);

// Why `path` cannot be read as an input, in GBK ("不是普通文件（管道）", "是文件夹", "文件不存在", ...),
// or empty for a regular file. It looks without blocking, so a FIFO never waits for a writer.
std::string Input_Problem(const std::filesystem::path& path);

// Said after the message of an input that cannot be opened when it is a FIFO, a device or a
// socket (what it is); empty for anything else, whose message stays as it always was.
std::string Input_Kind_Note(const std::filesystem::path& path);

// Opens `in` on `path` only when it is a regular file; false otherwise.
bool Open_Input_File(const std::filesystem::path& path, std::ifstream& in);

// Why the last failed write of this thread failed, in GBK, to be put after the failure message:
// "文件只读", "磁盘空间不足", another refusal above, or the system's own text; empty when no
// reason is known (the writer itself gave up).
std::string Last_Write_Failure();

// The regular file a write to `target` would replace or create: `target` itself, or the file its
// symlinks lead to. Empty, with the reason in GBK, when it would be refused as above.
std::optional<std::filesystem::path> Write_Destination(const std::filesystem::path& target,
                                                       std::string& reason);

// True when both names lead to the same existing file (same device and inode, or the same
// Windows file id), whatever their spellings and links.
bool Same_File(const std::filesystem::path& a, const std::filesystem::path& b);

// Installs handlers for SIGINT, SIGTERM and SIGHUP (where they are not ignored) that remove the scratch
// files of writes under way before the program ends as the signal would end it; an exit() in the
// middle of a write removes them too.
void Remove_Temporaries_On_Signal();

// Removes the scratch files of writes under way now (for an ending session: a desktop log-out).
void Remove_Temporaries_Now();
