// Black-box runs of the built programs: each case gets a fresh folder, the
// exact bytes of its input file, no arguments but its own and a closed
// standard input; then the exit status, both console streams and the bytes
// of the output file are compared with the case.
//
// By default the programs are the ones built beside this runner. Options,
// after GoogleTest's own:
//   --programs=DIR   run the programs in DIR (NAME, or NAME.exe)
//   --emulator=PROG  start each program through PROG (wine, say); repeat
//                    the option to give PROG arguments of its own
//   --crlf           the programs write text mode's CR LF line ends: every
//                    newline that a row expects, on standard error and in
//                    the output file, is then CR LF (inputs stay as written)
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct Program {
    std::string name, input, output;  // the executable and its two file names
};

// What stands where the input file goes.
struct Input {
    enum Kind { bytes, none, folder } kind;
    std::string text;
};
inline Input file(std::string text) { return {Input::bytes, std::move(text)}; }
inline const Input no_input{Input::none, ""};
inline const Input input_folder{Input::folder, ""};

// What stands where the output file goes before the run.
enum class Before {
    nothing,  // no file
    stale,    // a longer answer left by an earlier run
    folder,   // a folder of that name: the file cannot be created
    full,     // a symlink to /dev/full: every write fails
};

struct Row {
    std::string name;  // letters, digits and underscores
    Before before;
    Input in;
    int status;
    std::string out;  // bytes of the output file; not read for folder or full
    std::string err;  // the whole of standard error
    std::vector<std::string> args = {};
    int runs = 1;  // the program runs this many times in the same folder; the last run is checked
    int memory_mb = 0;  // when set, the program's address space is limited to this many MiB
};

struct Case {
    Program program;
    Row row;
};

// names a case in test listings
void PrintTo(const Case& c, std::ostream* os);

std::vector<Case> with(const Program& program, const std::vector<Row>& rows);
std::string case_name(const testing::TestParamInfo<Case>& info);

class Run : public testing::TestWithParam<Case> {};

// one value a line, as the programs read and write them
std::string lines(const std::vector<long long>& values);
