#include "model/File_source.h"

#include <algorithm>

File_Window::File_Window(std::istream& in, std::size_t size)
    : In(in), Size(std::max<std::size_t>(size, 1)), Bytes(std::make_unique_for_overwrite<char[]>(Size)) {}

void File_Window::Refill(const char*& at, const char*& end, std::size_t n) {
    const std::size_t held = static_cast<std::size_t>(end - at);
    if (n > Size) {
        // A block larger than the window (only with a small window): the window grows to it.
        auto larger = std::make_unique_for_overwrite<char[]>(n);
        // Before the first fill the cursor holds nothing and points nowhere: memcpy wants a real
        // source even for no bytes.
        if (held > 0)
            std::memcpy(larger.get(), at, held);
        Bytes = std::move(larger);
        Size = n;
    } else if (held > 0 && at != Bytes.get()) {
        std::memmove(Bytes.get(), at, held);
    }
    std::size_t filled = held;
    while (filled < n && In) {
        In.read(Bytes.get() + filled, static_cast<std::streamsize>(Size - filled));
        filled += static_cast<std::size_t>(In.gcount());
    }
    at = Bytes.get();
    end = Bytes.get() + filled;
}

File_Source::File_Source(File_Window& window) : Window(&window), At(nullptr), End(nullptr) {}

bool File_Source::Fill(std::size_t n) {
    Window->Refill(At, End, n);
    return Left() >= n;
}

bool File_Source::Text(std::string& bytes, std::size_t length) {
    if (length <= Left() || (length <= Window->Size && Fill(length))) {
        bytes.assign(At, length);
        At += length;
        return true;
    }
    if (length <= Window->Size) {
        At = End; // the stream ended first
        return false;
    }
    std::istream& in = Window->In;
    std::uint64_t rest = 0;
    if (Stream_io::Remaining_Bytes(in, rest) && Left() + rest < length) {
        At = End;
        return false;
    }
    // What is held, then the rest straight from the stream in bounded steps.
    constexpr std::size_t step = 64 * 1024;
    bytes.assign(At, Left());
    At = End;
    while (bytes.size() < length) {
        const std::size_t old = bytes.size();
        const std::size_t chunk = std::min(length - old, step);
        bytes.resize(old + chunk);
        if (!Stream_io::Read_Bytes(in, bytes.data() + old, chunk))
            return false;
    }
    return true;
}
