#pragma once

#include "model/Stream_io.h"

#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <string>

// Project-file items taken from a stream through a window of its bytes held in memory: as quick
// as reading from memory, without holding the whole file while the objects made of it grow. Each
// step fails as a stream's short read does. File_Source is the cursor (copied freely, as the
// readers do); File_Window holds the stream and the bytes and must outlive every cursor.
class File_Window;

class File_Source {
public:
    explicit File_Source(File_Window& window);

    std::size_t Left() const { return static_cast<std::size_t>(End - At); }
    // True when the stream holds nothing past the cursor.
    bool At_End() { return Left() == 0 && !Fill(1); }

    bool U8(uint8_t& v) {
        if (At == End && !Fill(1))
            return false;
        v = static_cast<uint8_t>(*At++);
        return true;
    }
    bool U32(uint32_t& v) {
        if (Left() < 4 && !Fill(4)) {
            At = End;
            return false;
        }
        v = Stream_io::Get_U32(reinterpret_cast<const unsigned char*>(At));
        At += 4;
        return true;
    }
    bool I32(int32_t& v) {
        uint32_t u;
        if (!U32(u))
            return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool F32(float& v) {
        uint32_t u;
        if (!U32(u))
            return false;
        std::memcpy(&v, &u, 4);
        return true;
    }
    // A short read keeps the bytes that were there, as a stream's does.
    bool Bytes(void* dst, std::size_t n) {
        if (Left() < n && !Fill(n)) {
            if (Left() > 0)
                std::memcpy(dst, At, Left());
            At = End;
            return false;
        }
        std::memcpy(dst, At, n);
        At += n;
        return true;
    }
    // The next n bytes when the stream has them all (and the cursor past them); otherwise null.
    const char* Take(std::size_t n) {
        if (Left() < n && !Fill(n))
            return nullptr;
        const char* at = At;
        At += n;
        return at;
    }
    // The length is never trusted for allocation: a long text is checked against what the stream
    // still holds, and taken in bounded steps where it cannot tell.
    bool Text(std::string& bytes, std::size_t length);

private:
    // Holds at least n bytes from the cursor on when the stream has them; false when it ends first
    // (everything up to its end is then held).
    bool Fill(std::size_t n);

    File_Window* Window;
    const char* At;
    const char* End;
};

class File_Window {
public:
    // Reads coming in fewer, longer runs between the decoding cost less per byte: with 1 MiB a
    // 21 MB project loads about 15 % quicker than with 512 KiB, and 512 KiB than 256 KiB. The
    // window is gone before the tool's memory peak, which comes while it writes what it loaded.
    static constexpr std::size_t Default_Size = 1024 * 1024;

    explicit File_Window(std::istream& in, std::size_t size = Default_Size);
    File_Window(const File_Window&) = delete;
    File_Window& operator=(const File_Window&) = delete;

private:
    friend class File_Source;
    // Moves the bytes from `at` to the window's start and reads after them until `n` are held or
    // the stream ends; `at` and `end` then describe the held bytes.
    void Refill(const char*& at, const char*& end, std::size_t n);

    std::istream& In;
    std::size_t Size;
    std::unique_ptr<char[]> Bytes;
};
