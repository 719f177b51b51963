// Running a program as its own process from a benchmark: wall time, CPU time and peak resident
// memory of that process (POSIX only).
//
// Linux carries a process's peak resident size across exec, and a process spawned by a large
// benchmark starts with the benchmark's peak. Run_Fresh_Child therefore starts the program from a
// small launcher (this executable again, with Launch_Main taking over) that reports back what the
// program used.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Bench {

struct Child_Run {
    bool Ok = false; // started and exited with status 0
    double Seconds = 0;
    double Cpu_Seconds = 0;
    double Max_Rss_Mib = 0;
};

// Standard output goes to `out` (created or truncated), standard error is dropped.
inline Child_Run Run_Child(const std::vector<std::string>& args, const std::filesystem::path& out) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Child_Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.Cpu_Seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.Max_Rss_Mib = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

constexpr const char* Launch_Option = "--bench-launch";

// Runs `--bench-launch REPORT PROGRAM ARGS...`: PROGRAM with the launcher's own output, then
// writes its peak memory (KiB) and CPU seconds to REPORT. Returns the exit status to give, or -1
// when the arguments are not a launch.
inline int Launch_Main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[1], Launch_Option) != 0)
        return -1;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[3], nullptr, nullptr, argv + 3, environ) != 0)
        return 127;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 127;
    std::ofstream(argv[2]) << usage.ru_maxrss << ' '
                           << double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                                  double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 126;
}

inline Child_Run Run_Fresh_Child(const std::vector<std::string>& args, const std::filesystem::path& out) {
    const std::filesystem::path report = std::filesystem::temp_directory_path() / "qx580_bench_launch.txt";
    std::vector<std::string> launch{std::filesystem::read_symlink("/proc/self/exe").string(), Launch_Option,
                                    report.string()};
    launch.insert(launch.end(), args.begin(), args.end());
    Child_Run run = Run_Child(launch, out);
    long kib = 0;
    std::ifstream(report) >> kib >> run.Cpu_Seconds;
    run.Max_Rss_Mib = double(kib) / 1024.0;
    return run;
}

} // namespace Bench
