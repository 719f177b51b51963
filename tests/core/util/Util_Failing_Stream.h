/*
 * Lets a test make output fail after a chosen number of bytes: inserted text passes through the
 * stream's buffer into a string, and once that is full the stream stops being good.
 */
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

// An output stream that takes `capacity` bytes and then fails, like a disk that fills up.
class Failing_Buffer : public std::streambuf {
public:
    explicit Failing_Buffer(std::size_t capacity) : Capacity(capacity) {}
    std::string Written;

protected:
    int_type overflow(int_type c) override {
        // An eof argument carries no character, so this succeeds even when full; returning c
        // itself would signal failure.
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (Written.size() >= Capacity)
            return traits_type::eof();
        Written.push_back(traits_type::to_char_type(c));
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::streamsize taken = 0;
        // With capacity 5 and "abc" stored, "defg" adds "de" and returns 2, a short count the
        // ostream treats as failure.
        while (taken < n && Written.size() < Capacity)
            Written.push_back(s[taken++]);
        return taken;
    }

private:
    std::size_t Capacity;
};

class Failing_Stream : public std::ostream {
public:
    explicit Failing_Stream(std::size_t capacity) : std::ostream(nullptr), Buffer(capacity) {
        // Buffer is constructed after the ostream base, so it is attached here; rdbuf also clears
        // the badbit set by the null buffer.
        rdbuf(&Buffer);
    }
    Failing_Buffer Buffer;
};
