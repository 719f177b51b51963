#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The projects last opened or saved, newest first, kept in Setting/Recent_Projects.txt below the
// home folder: one full path a line, UTF-8 (a path may hold characters GBK lacks), CRLF.
class Recent_Projects {
public:
    static constexpr std::size_t Max_Entries = 8;

    explicit Recent_Projects(std::filesystem::path file) : File(std::move(file)) {}

    // A missing or unreadable file is an empty list; blank lines, duplicates and lines Add would
    // refuse are dropped.
    void Load();
    // The same from the file's bytes.
    void Read_Text(std::string_view text);
    // Writes the list through a temporary file; false when it could not be written.
    bool Save() const;

    // True for what the list may hold: a path that is not empty and has no line break in it.
    static bool Is_Listable(std::string_view path);

    // `path` (UTF-8) to the front, an older copy of it removed, the list cut to Max_Entries.
    void Add(const std::string& path);
    void Remove(const std::string& path);

    const std::vector<std::string>& Paths() const { return List; }
    const std::filesystem::path& File_Path() const { return File; }

private:
    std::filesystem::path File;
    std::vector<std::string> List;
};
