#pragma once

#include <string>
#include <vector>

// The program's arguments after its name, as UTF-8 on every platform: Windows hands main() its
// arguments in the ANSI code page, which cannot hold every Chinese file name, so there they are
// taken from the wide command line instead.
std::vector<std::string> S_Program_Arguments(int argc, char** argv);

// Standard output and error written byte for byte: no CRLF for "\n" on Windows, so what a
// command-line program prints is the same on both platforms. A Windows console shows it as
// UTF-8 while the program runs.
void S_Binary_Standard_Streams();
