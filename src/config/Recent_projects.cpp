/*
 * Keeps a short list of file paths in memory, newest first, and moves it to and from a text file.
 * Load hands the file's bytes to Read_Text, which applies the same Is_Listable test as Add. Add
 * and Remove change memory only, so a change lasts beyond the run only if Save follows.
 */
#include "config/Recent_projects.h"

#include "util/File_helpers.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

namespace {

// A list of eight paths is a few kilobytes; anything far larger is not this file.
constexpr std::uintmax_t Max_File_Size = 64 * 1024;

} // namespace

void Recent_Projects::Load() {
    List.clear();
    std::error_code ec;
    // The list is already cleared, so each early return leaves it empty.
    if (!std::filesystem::is_regular_file(File, ec) || std::filesystem::file_size(File, ec) > Max_File_Size ||
        ec)
        return;
    std::ifstream in(File, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Read_Text(text);
}

void Recent_Projects::Read_Text(std::string_view text) {
    List.clear();
    std::size_t at = 0;
    while (at < text.size() && List.size() < Max_Entries) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line(text.substr(at, end - at));
        // Without a final newline this is one past the size, which ends the loop.
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line Add would refuse (a CR inside it) is no entry: the file is read by the same rule.
        if (Is_Listable(line) && std::find(List.begin(), List.end(), line) == List.end())
            List.push_back(line);
    }
}

bool Recent_Projects::Save() const {
    std::error_code ec;
    // The error is dropped here: the caller learns only the result of the write below.
    std::filesystem::create_directories(File.parent_path(), ec);
    return Write_File_Atomic(File, [this](std::ostream& out) {
        for (const std::string& path : List)
            out << path << "\r\n";
        return bool(out);
    });
}

bool Recent_Projects::Is_Listable(std::string_view path) {
    return !path.empty() && path.find('\n') == std::string_view::npos &&
           path.find('\r') == std::string_view::npos;
}

void Recent_Projects::Add(const std::string& path) {
    if (!Is_Listable(path))
        return;
    // Removing first keeps a reopened path from appearing twice; it moves to the front.
    Remove(path);
    List.insert(List.begin(), path);
    // The oldest path is at the back, so the cut drops that one.
    if (List.size() > Max_Entries)
        List.resize(Max_Entries);
}

void Recent_Projects::Remove(const std::string& path) {
    List.erase(std::remove(List.begin(), List.end(), path), List.end());
}
