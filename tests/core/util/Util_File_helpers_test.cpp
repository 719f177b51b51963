#include "Util_Failing_Stream.h"
#include "Util_Scratch_Dir.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

TEST(Plain_File_Name, Table) {
    struct Case {
        const char* Name;
        bool Plain;
    };
    const Case cases[] = {
        {"统一2011.CUR", true},
        {"a.b.c", true},
        {"默认模版", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x.CUR", false},
        {"a/b", false},
        {"a\\b", false},
        {"/etc/passwd", false},
        {"\\\\server\\x", false},
        {"C:x.CUR", false},
        {"C:\\x.CUR", false},
        {"x..", false},
    };
    const Case windows_cases[] = {
        {"CON", false},
        {"con.CUR", false},
        {"NUL.txt", false},
        {"Com1.CUR", false},
        {"lpt9", false},
        {"COM0", true},
        {"CONSOLE", true},
        {"a*.CUR", false},
        {"a?.CUR", false},
        {"a|b", false},
        {"\"a\"", false},
        {"<a>", false},
        {"a\tb", false},
        {"COM\xC2\xB9.CUR", false},
        {"LPT\xC2\xB3", false},
        {"CONOUT$", false},
        {"conin$.txt", false},
        {"COM10", true},
        {"COM\xC2\xB9\xC2\xB9", true},
    };
    for (const Case& c : windows_cases)
        EXPECT_EQ(Is_Plain_File_Name(c.Name), c.Plain) << c.Name;
    // GBK names are judged on their characters: 0x81 0x5C and 0x81 0x7C are single characters.
    EXPECT_TRUE(Is_Plain_Gbk_File_Name("\x81\x5c\x81\x7c.CUR"));
    EXPECT_FALSE(Is_Plain_Gbk_File_Name("..\\x.CUR"));
    for (const Case& c : cases)
        EXPECT_EQ(Is_Plain_File_Name(c.Name), c.Plain) << c.Name;
    EXPECT_FALSE(Is_Plain_File_Name(std::string("a\0b", 3)));
}

TEST(Find_Entry_Ignore_Case, Any_Case_Finds_The_Entry_As_Spelled_On_Disk) {
    Scratch_Dir dir;
    fs::create_directory(dir / "Report");
    Scratch_Dir::Write(dir / "A.CUR", "x");

    EXPECT_EQ(Find_Entry_Ignore_Case(dir.Path, "Report"), dir / "Report");
    EXPECT_EQ(Find_Entry_Ignore_Case(dir.Path, "REPORT"), dir / "Report");
    EXPECT_EQ(Find_Entry_Ignore_Case(dir.Path, "a.cur"), dir / "A.CUR");
    EXPECT_FALSE(Find_Entry_Ignore_Case(dir.Path, "b.cur"));
    EXPECT_FALSE(Find_Entry_Ignore_Case(dir / "missing", "a.cur"));
    // Names that lead out of the folder find nothing, though the target exists.
    EXPECT_FALSE(Find_Entry_Ignore_Case(dir / "Report", ".."));
    EXPECT_FALSE(Find_Entry_Ignore_Case(dir.Path, "."));
    EXPECT_FALSE(Find_Entry_Ignore_Case(dir / "Report", "../A.CUR"));
    EXPECT_FALSE(Find_Entry_Ignore_Case(dir / "Report", "..\\A.CUR"));
}

TEST(Find_Entry_Ignore_Case, Exact_Match_Wins_Among_Case_Variants) {
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: a Windows folder cannot hold two names that differ only in case";
#else
    Scratch_Dir dir;
    fs::create_directory(dir / "Report");
    fs::create_directory(dir / "report");
    EXPECT_EQ(Find_Entry_Ignore_Case(dir.Path, "report"), dir / "report");
    EXPECT_EQ(Find_Entry_Ignore_Case(dir.Path, "Report"), dir / "Report");
    // No exact match: the first case variant in name order, so the choice is stable.
    EXPECT_EQ(Find_Entry_Ignore_Case(dir.Path, "REPORT"), dir / "Report");
#endif
}

TEST(Find_Plain_File, Gbk_Names_Plain_Files_Only) {
    Scratch_Dir dir;
    // 0x81 0x5C is one GBK character whose trail byte is a backslash in ASCII.
    const std::string gbk_name = "\x81\x5c.CUR";
    Scratch_Dir::Write(dir / Path_From_Gbk(gbk_name), "x");
    Scratch_Dir::Write(dir / u8"统一2011.CUR", "x");
    fs::create_directory(dir / "folder.CUR");

    EXPECT_EQ(Find_Plain_File(dir.Path, gbk_name), dir / Path_From_Gbk(gbk_name));
    EXPECT_EQ(Find_Plain_File(dir.Path, Gbk("统一2011.cur")), dir / u8"统一2011.CUR");
    EXPECT_FALSE(Find_Plain_File(dir.Path, "folder.CUR"));
    EXPECT_FALSE(Find_Plain_File(dir / "folder.CUR", "..\\统一2011.CUR"));
    EXPECT_FALSE(Find_Plain_File(dir / "folder.CUR", "../" + Gbk("统一2011.CUR")));
    EXPECT_FALSE(Find_Plain_File(dir.Path, Gbk_From_Path(dir / u8"统一2011.CUR")));
}

TEST(Write_File_Atomic, Writes_And_Leaves_No_Temporary) {
    Scratch_Dir dir;
    fs::path target = dir / u8"工程.prj";
    Scratch_Dir::Write(target, "old");
    EXPECT_TRUE(Write_File_Atomic(target, [](std::ostream& out) { return bool(out << "new contents"); }));
    EXPECT_EQ(Scratch_Dir::Read(target), "new contents");
    EXPECT_EQ(dir.Entries(), 1);
    // The name on disk is the Chinese one (on Windows a wide path, not the ANSI code page).
    EXPECT_EQ(fs::directory_iterator(dir.Path)->path().filename(), fs::path(u8"工程.prj"));
    // A target that does not exist yet is created.
    EXPECT_TRUE(Write_File_Atomic(dir / "fresh.prj", [](std::ostream& out) { return bool(out << "x"); }));
    EXPECT_EQ(Scratch_Dir::Read(dir / "fresh.prj"), "x");
}

TEST(Write_File_Atomic, Long_Names_Use_A_Short_Temporary_In_The_Same_Folder) {
    Scratch_Dir dir;
    std::string long_name;
    for (int i = 0; i < 83; ++i)
        long_name += "测";
    long_name += ".prj"; // 253 bytes: a legal name, too long to take a suffix
    const fs::path target = dir / fs::path(std::u8string(long_name.begin(), long_name.end()));
    std::vector<fs::path> during;
    EXPECT_TRUE(Write_File_Atomic(target, [&](std::ostream& out) {
        for (const auto& entry : fs::directory_iterator(dir.Path))
            during.push_back(entry.path());
        return bool(out << "x");
    }));
    EXPECT_EQ(Scratch_Dir::Read(target), "x");
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0].parent_path(), dir.Path);
    EXPECT_LT(during[0].filename().string().size(), 32u);
    EXPECT_EQ(dir.Entries(), 1);
}

TEST(Write_File_Atomic, Failure_Keeps_The_Old_File_And_Removes_The_Temporary) {
    Scratch_Dir dir;
    fs::path target = dir / u8"工程.prj";
    Scratch_Dir::Write(target, "old");
    const std::string big(100000, 'x');
    const std::function<bool(std::ostream&)> failures[] = {
        [&](std::ostream& out) {
            out << big;
            return false;
        },
        [&](std::ostream& out) {
            out << big;
            throw std::runtime_error("writer broke");
            return true;
        },
        // The writer's stream fails part-way, as on a full disk.
        [&](std::ostream& out) {
            out << big;
            out.setstate(std::ios::badbit);
            return true;
        },
    };
    for (const auto& writer : failures) {
        EXPECT_FALSE(Write_File_Atomic(target, writer));
        EXPECT_EQ(Scratch_Dir::Read(target), "old");
        EXPECT_EQ(dir.Entries(), 1);
    }
}

TEST(Write_File_Atomic, Impossible_Targets_Fail_Cleanly) {
    Scratch_Dir dir;
    auto writer = [](std::ostream& out) { return bool(out << "x"); };
    EXPECT_FALSE(Write_File_Atomic(dir / "missing" / "a.prj", writer));
    fs::create_directory(dir / "a folder.prj");
    Scratch_Dir::Write(dir / "a folder.prj" / "inside", "kept");
    EXPECT_FALSE(Write_File_Atomic(dir / "a folder.prj", writer));
    EXPECT_EQ(Scratch_Dir::Read(dir / "a folder.prj" / "inside"), "kept");
    EXPECT_EQ(dir.Entries(), 1);
#ifdef _WIN32
    // Device names are the console or a port there, not files.
    EXPECT_FALSE(Write_File_Atomic(dir / "CON.prj", writer));
    EXPECT_FALSE(Write_File_Atomic(dir / "com1", writer));
    EXPECT_EQ(dir.Entries(), 1);
    // A read-only file is not replaced behind the user's back, and no temporary stays.
    Scratch_Dir::Write(dir / "locked.prj", "old");
    ASSERT_TRUE(SetFileAttributesW((dir / "locked.prj").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(Write_File_Atomic(dir / "locked.prj", writer));
    EXPECT_EQ(Scratch_Dir::Read(dir / "locked.prj"), "old");
    EXPECT_EQ(dir.Entries(), 2);
    SetFileAttributesW((dir / "locked.prj").c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
}

#ifndef _WIN32
// Only regular files are written: a link writes the file it points to and stays a link; what is
// not a regular file, a dangling link and a read-only file are refused with the reason, untouched.
TEST(Write_File_Atomic, Writes_Only_Regular_Files_And_Says_Why_Not) {
    Scratch_Dir dir;
    auto writer = [](std::ostream& out) { return bool(out << "new"); };
    fs::create_directory(dir / "shared");
    Scratch_Dir::Write(dir / "shared" / "real.prj", "old");
    fs::create_symlink("shared/real.prj", dir / "link.prj");
    fs::create_symlink("link.prj", dir / "link2.prj");
    ASSERT_TRUE(Write_File_Atomic(dir / "link2.prj", writer));
    EXPECT_TRUE(fs::is_symlink(dir / "link.prj"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2.prj"));
    EXPECT_EQ(Scratch_Dir::Read(dir / "shared" / "real.prj"), "new");

    ASSERT_EQ(::mkfifo((dir / "fifo.prj").c_str(), 0644), 0);
    fs::create_symlink("nowhere.prj", dir / "dangling.prj");
    fs::create_symlink("/dev/null", dir / "null.prj");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sock_path = (dir / "sock.prj").string();
    ASSERT_LT(sock_path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, sock_path.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    Scratch_Dir::Write(dir / "locked.prj", "old");
    fs::permissions(dir / "locked.prj",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const struct {
        const char* name;
        const char* reason;
    } refused[] = {
        {"fifo.prj", "目标不是普通文件（设备、管道或套接字）"},
        {"null.prj", "目标不是普通文件（设备、管道或套接字）"},
        {"sock.prj", "目标不是普通文件（设备、管道或套接字）"},
        {"dangling.prj", "链接指向的文件不存在"},
        {"locked.prj", "文件只读"},
    };
    const int entries = dir.Entries();
    for (const auto& c : refused) {
        EXPECT_FALSE(Write_File_Atomic(dir / c.name, writer)) << c.name;
        EXPECT_EQ(Gbk_To_Utf8(Last_Write_Failure()), c.reason) << c.name;
        EXPECT_FALSE(Write_File_Atomic_Named(dir / c.name, [](const fs::path&) { return true; })) << c.name;
        EXPECT_EQ(Gbk_To_Utf8(Last_Write_Failure()), c.reason) << c.name;
    }
    ::close(sock);
    EXPECT_EQ(dir.Entries(), entries);
    EXPECT_EQ(fs::status(dir / "fifo.prj").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "dangling.prj")));
    EXPECT_FALSE(fs::exists(dir / "nowhere.prj"));
    EXPECT_EQ(Scratch_Dir::Read(dir / "locked.prj"), "old");
}

// A replaced file keeps its permission bits, rather than taking the umask's defaults.
TEST(Write_File_Atomic, A_Replaced_File_Keeps_Its_Mode) {
    Scratch_Dir dir;
    for (fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755)}) {
        Scratch_Dir::Write(dir / "a.prj", "old");
        fs::permissions(dir / "a.prj", mode);
        ASSERT_TRUE(Write_File_Atomic(dir / "a.prj", [](std::ostream& out) { return bool(out << "new"); }));
        EXPECT_EQ(fs::status(dir / "a.prj").permissions(), mode);
        EXPECT_EQ(Scratch_Dir::Read(dir / "a.prj"), "new");
    }
}

// A write past the file-size limit fails with the reason the messages show.
TEST(Write_File_Atomic, A_Size_Limit_Gives_Its_Reason) {
    Scratch_Dir dir;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Let_Oversized_Writes_Fail();
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool ok = Write_File_Atomic(
            dir / "big.prj", [](std::ostream& out) { return bool(out << std::string(100000, 'x')); });
        ::_exit(!ok && Gbk_To_Utf8(Last_Write_Failure()) == "文件超过系统允许的大小" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(dir.Entries(), 0);
}

// SIGTERM or SIGINT in the middle of a write ends the program as before, without its scratch file.
TEST(Write_File_Atomic, An_Ending_Signal_Removes_The_Scratch_File) {
    Scratch_Dir dir;
    for (int signal : {SIGTERM, SIGINT}) {
        Scratch_Dir::Write(dir / "a.prj", "old");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Remove_Temporaries_On_Signal();
            Write_File_Atomic(dir / "a.prj", [signal](std::ostream& out) {
                out << std::string(100000, 'x');
                out.flush();
                std::raise(signal);
                return true;
            });
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(dir.Entries(), 1) << signal;
        EXPECT_EQ(Scratch_Dir::Read(dir / "a.prj"), "old");
    }
    // An exit() in the middle of a write (the window's display gone at log-out) leaves none either.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Remove_Temporaries_On_Signal();
        Write_File_Atomic(dir / "a.prj", [](std::ostream& out) {
            out << "partial";
            out.flush();
            std::exit(4);
            return true;
        });
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_EQ(dir.Entries(), 1);
}
#endif

// Scratch files a day old are what a crash left: a write into their folder removes them. Newer ones
// may be another writer's and stay, as does anything not named as ours.
TEST(Write_File_Atomic, Removes_Scratch_Files_Older_Than_A_Day) {
    Scratch_Dir dir;
    const auto now = fs::file_time_type::clock::now();
    const struct {
        const char* name;
        std::chrono::hours age;
        bool stays;
    } cases[] = {
        {".qx580-123456.tmp", std::chrono::hours(25), false},
        {".qx580-654321.tmp", std::chrono::hours(23), true},
        {".qx580-.tmp", std::chrono::hours(48), true},
        {"qx580-123456.tmp", std::chrono::hours(48), true},
        {".qx580-123456.tmp.keep", std::chrono::hours(48), true},
    };
    for (const auto& c : cases) {
        Scratch_Dir::Write(dir / c.name, "scratch");
        fs::last_write_time(dir / c.name, now - c.age);
    }
    ASSERT_TRUE(Write_File_Atomic(dir / "a.prj", [](std::ostream& out) { return bool(out << "x"); }));
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(dir / c.name), c.stays) << c.name;
}

// The same file however it is named: another spelling, a link, a hard link; never two files.
TEST(Same_File, Compares_Files_Not_Spellings) {
    Scratch_Dir dir;
    Scratch_Dir::Write(dir / "a.prj", "a");
    Scratch_Dir::Write(dir / "b.prj", "a");
    fs::create_hard_link(dir / "a.prj", dir / "hard.prj");
    EXPECT_TRUE(Same_File(dir / "a.prj", dir / "." / "a.prj"));
    EXPECT_TRUE(Same_File(dir / "a.prj", dir / "hard.prj"));
    EXPECT_FALSE(Same_File(dir / "a.prj", dir / "b.prj"));
    EXPECT_FALSE(Same_File(dir / "a.prj", dir / "missing.prj"));
    EXPECT_FALSE(Same_File(dir / "missing.prj", dir / "missing.prj"));
#ifndef _WIN32
    fs::create_symlink("a.prj", dir / "link.prj");
    EXPECT_TRUE(Same_File(dir / "link.prj", dir / "a.prj"));
#endif
}

TEST(Prepare_Home_Folder, First_Start_Copies_The_Bundled_Home_Later_Starts_Keep_It) {
    Scratch_Dir dir;
    const fs::path bundled = dir / "install" / "home", home = dir / "Documents" / "QX580";
    fs::create_directories(bundled / "Report" / u8"构件");
    Scratch_Dir::Write(bundled / "curve.CUR", "bundled");
    Scratch_Dir::Write(bundled / "Report" / u8"构件" / u8"默认模版", "template");

    ASSERT_TRUE(Prepare_Home_Folder(home, bundled));
    EXPECT_EQ(Scratch_Dir::Read(home / "Report" / u8"构件" / u8"默认模版"), "template");
    EXPECT_FALSE(fs::exists(dir / "Documents" / "QX580.new"));
    // The user's own changes survive the next start; nothing comes back that the user removed.
    Scratch_Dir::Write(home / "curve.CUR", "edited");
    fs::remove(home / "Report" / u8"构件" / u8"默认模版");
    EXPECT_TRUE(Prepare_Home_Folder(home, bundled));
    EXPECT_EQ(Scratch_Dir::Read(home / "curve.CUR"), "edited");
    EXPECT_FALSE(fs::exists(home / "Report" / u8"构件" / u8"默认模版"));

    // Without a bundled copy there is no home to make; a file in the home's place is no home.
    EXPECT_FALSE(Prepare_Home_Folder(dir / "other", dir / "missing"));
    EXPECT_FALSE(fs::exists(dir / "other"));
    Scratch_Dir::Write(dir / "file", "x");
    EXPECT_FALSE(Prepare_Home_Folder(dir / "file", bundled));
}

TEST(S_Is_Hidden_Or_System, Folder_Listings_Pass_Over_Hidden_Entries) {
    Scratch_Dir dir;
    for (const char* name : {"desktop.ini", "Thumbs.db", "统一2011.CUR", ".hidden"})
        Scratch_Dir::Write(dir / fs::path(std::u8string(reinterpret_cast<const char8_t*>(name))), "x");
    const fs::path plain = dir / fs::path(u8"统一2011.CUR");
    // Everywhere a leading "." hides a file (our own temporaries too); only the entry's own name counts.
    EXPECT_TRUE(S_Is_Hidden_Or_System(dir / ".hidden"));
    EXPECT_FALSE(S_Is_Hidden_Or_System(dir / ".." / "a.CUR"));
    EXPECT_FALSE(S_Is_Hidden_Or_System(fs::path("/tmp/.cache/a.CUR")));
#ifdef _WIN32
    // Windows decides by the attributes, whatever the name.
    ASSERT_TRUE(
        SetFileAttributesW((dir / "desktop.ini").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(SetFileAttributesW((dir / "Thumbs.db").c_str(), FILE_ATTRIBUTE_SYSTEM));
    EXPECT_TRUE(S_Is_Hidden_Or_System(dir / "desktop.ini"));
    EXPECT_TRUE(S_Is_Hidden_Or_System(dir / "Thumbs.db"));
    EXPECT_FALSE(S_Is_Hidden_Or_System(plain));
    ASSERT_TRUE(SetFileAttributesW(plain.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(S_Is_Hidden_Or_System(plain));
    // Hidden files are removed like any other, so the scratch folder goes away.
    for (const char* name : {"desktop.ini", "Thumbs.db"})
        SetFileAttributesW((dir / name).c_str(), FILE_ATTRIBUTE_NORMAL);
#else
    // Elsewhere the name alone decides.
    EXPECT_FALSE(S_Is_Hidden_Or_System(dir / "desktop.ini"));
    EXPECT_FALSE(S_Is_Hidden_Or_System(plain));
#endif
}

// The variant for a library that opens the file itself by the name it is given.
TEST(Write_File_Atomic_Named, Replaces_Only_When_The_Writer_Made_Its_File) {
    Scratch_Dir dir;
    fs::path target = dir / "工程.xlsx";
    Scratch_Dir::Write(target, "old");
    const std::function<bool(const fs::path&)> failures[] = {
        [](const fs::path& temp) {
            Scratch_Dir::Write(temp, "half");
            return false;
        },
        [](const fs::path& temp) {
            Scratch_Dir::Write(temp, "half");
            throw std::runtime_error("writer broke");
            return true;
        },
        [](const fs::path&) { return true; }, // claims success but wrote nothing
        [](const fs::path& temp) {
            fs::create_directory(temp); // not a file
            return true;
        },
    };
    for (const auto& writer : failures) {
        EXPECT_FALSE(Write_File_Atomic_Named(target, writer));
        EXPECT_EQ(Scratch_Dir::Read(target), "old");
        EXPECT_EQ(dir.Entries(), 1);
    }
    auto good = [](const fs::path& temp) {
        Scratch_Dir::Write(temp, "new");
        return true;
    };
    EXPECT_FALSE(Write_File_Atomic_Named(dir / "missing" / "a.xlsx", good));
    EXPECT_FALSE(Write_File_Atomic_Named(dir.Path, good));
    EXPECT_EQ(dir.Entries(), 1);
    EXPECT_TRUE(Write_File_Atomic_Named(target, good));
    EXPECT_EQ(Scratch_Dir::Read(target), "new");
    EXPECT_EQ(dir.Entries(), 1);
}

TEST(Failing_Stream, Takes_Its_Capacity_Then_Fails) {
    Failing_Stream out(5);
    out << "abc";
    EXPECT_TRUE(out.good());
    out << "defg";
    EXPECT_FALSE(out.good());
    EXPECT_EQ(out.Buffer.Written, "abcde");
}

} // namespace
