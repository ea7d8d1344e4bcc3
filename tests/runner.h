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
//   --windows        the programs are Windows programs: they write text
//                    mode's CR LF line ends, so every newline that a row
//                    expects, on standard error and in the output file, is
//                    then CR LF (inputs stay as written); the system's
//                    reason for a folder that cannot be opened is theirs; and
//                    they have no POSIX descriptors to guard
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct Program {
    std::string name, input, output;  // the executable and its two file names
};

// What stands where the input file goes.
struct Input {
    enum Kind {
        bytes,
        none,
        folder,
        fifo,       // a FIFO, whose writer writes the text and closes it
        held_fifo,  // a FIFO, whose writer writes the text and holds it open until the program has ended
    } kind;
    std::string text;
};
inline Input file(std::string text) { return {Input::bytes, std::move(text)}; }
inline Input fifo(std::string text) { return {Input::fifo, std::move(text)}; }
inline Input held_fifo(std::string text) { return {Input::held_fifo, std::move(text)}; }
inline const Input no_input{Input::none, ""};
inline const Input input_folder{Input::folder, ""};

// Stands in an expected message for the system's reason why a folder cannot
// be opened as a file: "Is a directory", or on Windows "Permission denied".
inline const std::string folder_reason = "<folder reason>";

// What stands where the output file goes before the run.
enum class Before {
    nothing,  // no file
    stale,    // stale_answer, a longer answer left by an earlier run
    folder,   // a folder of that name: the file cannot be created
    full,     // a symlink to /dev/full: every write fails
};

inline const std::string stale_answer = "an answer left by an earlier run\n1\n2\n3\n";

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
    int open_files = 0;  // when set, the program may hold this many descriptors at once
    long file_bytes = 0;  // when set, the program may write files of this many bytes, and SIGXFSZ is ignored
    std::vector<int> closed = {};  // the descriptors closed when the program starts
};

// A row under a limit, or with descriptors closed: the limit or the
// descriptors follow the row.
inline Row open_files(Row r, int n) { return r.open_files = n, r; }
inline Row file_bytes(Row r, long n) { return r.file_bytes = n, r; }
inline Row closing(Row r, std::vector<int> fds) { return r.closed = std::move(fds), r; }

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
