#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder per test (tests run as separate processes, possibly at once), removed afterwards.
class Scratch_Dir {
public:
    Scratch_Dir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        Path = std::filesystem::path(QX580_BINARY_DIR) / "scratch" / name;
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~Scratch_Dir() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    Scratch_Dir(const Scratch_Dir&) = delete;
    Scratch_Dir& operator=(const Scratch_Dir&) = delete;

    std::filesystem::path operator/(const std::filesystem::path& name) const { return Path / name; }

    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every entry of the folder, so a test can see that no temporary file was left behind.
    int Entries() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Path))
            ++n;
        return n;
    }

    std::filesystem::path Path;
};
