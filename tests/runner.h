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
//   --reading-only   run the rows of the reading cases (reading.h) alone,
//                    and skip the others: for an emulator as slow as
//                    valgrind
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

// the UTF-8 byte-order mark, which Windows editors write at the start of a file
inline const std::string bom = "\xEF\xBB\xBF";

// Limits that the programs' sources give, taken from there by
// tests/CMakeLists.txt: the read block of TULK and quenvar as shipped, and
// how many bytes of a token a message shows before "...".
inline constexpr std::size_t block = SOURCE_BLOCK_BYTES;
inline constexpr std::size_t shown_bytes = SOURCE_SHOWN_BYTES;

// The count, then padding up to the last last_bytes bytes of the first
// block, then the text, which thus starts there.
std::string at_block_end(const std::string& count, char padding, int last_bytes, const std::string& text);
// the line where at_block_end's text starts, with line feeds for padding
long long line_at_block_end(const std::string& count, int last_bytes);
// The count, then each token starting at the last byte of the next block,
// blanks between them: every token runs across a block edge.
std::string across_block_edges(const std::string& count, const std::vector<std::string>& tokens);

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
    std::vector<std::string> later = {};  // for a FIFO, pieces its writer writes after the text, 0.2 s apart
};
inline Input file(std::string text) { return {Input::bytes, std::move(text)}; }
inline Input fifo(std::string text) { return {Input::fifo, std::move(text)}; }
inline Input held_fifo(std::string text) { return {Input::held_fifo, std::move(text)}; }
// a FIFO written in pieces, 0.2 s apart, as a slow writer does: a read there
// gets one piece at a time
inline Input fifo_in_pieces(std::vector<std::string> pieces) {
    std::string first = pieces.front();
    pieces.erase(pieces.begin());
    return {Input::fifo, first, pieces};
}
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
    // a FIFO whose reader holds it full until the program has opened it,
    // and then goes, with SIGPIPE ignored: every write fails with EPIPE
    fifo_whose_reader_goes,
};

inline const std::string stale_answer = "an answer left by an earlier run\n1\n2\n3\n";

// A program as its rows see it: its name and files, what it reads, and an
// input with its answer. The rows that every program has (files.cpp)
// follow from this, their messages built from these names.
struct Program {
    std::string name, input, output;  // the executable and its two file names
    enum Reads { nothing, one_number, count_and_values } reads;
    // whether it opens both files before it reads (else it reads and closes
    // its input before it creates its output)
    bool both_open_at_once;
    Input example;       // an input, whose answer has more than one write's bytes
    std::string answer;  // the output for it
    Input bad;           // a bad input
    std::string said;    // the message for it
};

// A message about the input file as a whole: "NAME: INPUT: what".
std::string err(const Program& p, const std::string& what);
// A message about the output file: "NAME: OUTPUT: what".
std::string err_out(const Program& p, const std::string& what);
// A message about a place in the input file, at its line: "NAME:INPUT:LINE: what".
std::string at(const Program& p, long long line, const std::string& what);

// One run of a program: its name (letters, digits and underscores), its
// input, and the exit status, output file bytes (not read where the output
// cannot be a file) and whole standard error it must give. What the other
// fields set is the same for most rows, and a row that differs says so
// with the helpers below: by default a stale output file stands there
// before the run, standard input alone is closed, and nothing is limited.
struct Row {
    std::string name;
    Input in;
    int status;
    std::string out;
    std::string err;
    Before before = Before::stale;
    std::vector<std::string> args = {};
    int runs = 1;  // the program runs this many times in the same folder; the last run is checked
    int memory_mb = 0;  // when set, the program's address space is limited to this many MiB
    int open_files = 0;  // when set, the program may hold this many descriptors at once
    long file_bytes = 0;  // when set, the program may write files of this many bytes, and SIGXFSZ is ignored
    // when set, the program's peak resident memory must stay below this
    // many MiB, with MALLOC_PERTURB_ set, so that the C library fills every
    // block it hands out: memory taken is memory used
    int peak_mb = 0;
    // exactly these standard descriptors are closed when the program
    // starts, and the others are open (standard input on /dev/null)
    std::vector<int> closed = {0};
    bool no_dev_null = false;  // the program runs where /dev is empty, so that /dev/null cannot be opened
    // when set, the program's call of this name ("read", which counts fread
    // too, or "fclose") and number fails once, with failing_errno; or, with
    // failing_bytes set, its reads give that many bytes in all, and every
    // read after them fails
    std::string failing_call = "";
    int failing_number = 0, failing_errno = 0;
    int failing_every = 0;  // when set, every failing_every-th call after that one fails too, without end
    long failing_bytes = 0;
    // when set, the calls that a seccomp filter denies the program
    // (tests/deny_calls.cpp); where they include fstat, without which the
    // dynamic loader cannot start a program, the program's static build runs
    std::string denied = "";
    bool reading = false;  // a row of the reading cases, made by reading_rows()
};

// A row that differs from the others: what stands where the output goes,
// the arguments, how many runs, a limit, the standard descriptors closed
// (none with {}), a call that fails, system calls denied, or no /dev/null.
inline Row before(Row r, Before b) { return r.before = b, r; }
inline Row arguments(Row r, std::vector<std::string> args) { return r.args = std::move(args), r; }
inline Row runs(Row r, int n) { return r.runs = n, r; }
inline Row memory_mb(Row r, int n) { return r.memory_mb = n, r; }
inline Row open_files(Row r, int n) { return r.open_files = n, r; }
inline Row file_bytes(Row r, long n) { return r.file_bytes = n, r; }
inline Row peak_memory_mb(Row r, int n) { return r.peak_mb = n, r; }
inline Row closing(Row r, std::vector<int> fds) { return r.closed = std::move(fds), r; }
inline Row read_fails(Row r, int call, int error) { return r.failing_call = "read", r.failing_number = call, r.failing_errno = error, r; }
// reads that give the first bytes of the input and then fail, as a bad
// sector or a lost network file system makes them
inline Row read_fails_after(Row r, long bytes, int error) {
    return r.failing_call = "read", r.failing_bytes = bytes, r.failing_errno = error, r;
}
// a read that a signal interrupts, as EINTR says
inline Row interrupted(Row r, int call) { return read_fails(std::move(r), call, EINTR); }
// reads that signals keep interrupting: read first and every second one
// after it, without end (such a row is ended after 60 s, so that a program
// that reads again and again fails rather than hangs)
inline Row interrupted_every_second(Row r, int first) {
    r = interrupted(std::move(r), first);
    return r.failing_every = 2, r;
}
inline Row close_fails(Row r, int call, int error) { return r.failing_call = "fclose", r.failing_number = call, r.failing_errno = error, r; }
// CALLS, comma-separated: open_rdwr, pipe, fcntl, fstat
inline Row denying(Row r, std::string calls) { return r.denied = std::move(calls), r; }
inline Row without_dev_null(Row r) { return r.no_dev_null = true, r; }

// A failing row, whose message goes to standard error, run again with each
// set of standard descriptors closed that could let a file the program
// opens take the place of standard error (2; 1 and 2; 0 and 2; all three),
// each in three ways: with /dev/null; without it; and without it and with
// pipes denied, where standard error stays closed; and each of these again
// with fcntl and the fstat family denied, where nothing may be asked of a
// descriptor. The message then goes nowhere, and never into the output
// file, whose bytes stay those the row expects. The rows are named
// NAME_fds_2_closed, NAME_fds_1_2_closed_without_dev_null,
// NAME_fds_0_2_closed_without_dev_null_or_pipe_fcntl_and_fstat_denied, and
// so on.
std::vector<Row> with_standard_descriptors_closed(const Row& failing);

// Runs under a limit on open descriptors, with each set of standard
// descriptors closed, with /dev/null and without it: at needed, the
// descriptors a run takes (the three standard ones and the program's files
// open at once), where it must succeed as ok does; and at one fewer, where
// it must fail as failing does, its message lost where standard error is
// closed. /dev/null takes a closed descriptor alone, but a pipe takes two
// at once: where an odd number are closed and the limit is 3, the last
// pipe cannot be had, so that descriptor stays closed and a file takes its
// place, and the run succeeds as ok does. The rows are named
// NAME_fds_0_closed_under_4_open_files, NAME_fds_1_2_closed_without_dev_null_under_3_open_files,
// and so on.
std::vector<Row> under_descriptor_limits(const Row& ok, const Row& failing, int needed);

// The rows that every program has, from its description (files.cpp).
std::vector<Row> file_rows(const Program& p);

struct Case {
    Program program;
    Row row;
};

// names a case in test listings
void PrintTo(const Case& c, std::ostream* os);

// the cases of a program: the rows of each table, in turn
std::vector<Case> with(const Program& program, std::initializer_list<std::vector<Row>> tables);
std::string case_name(const testing::TestParamInfo<Case>& info);

class Run : public testing::TestWithParam<Case> {};

// one value a line, as the programs read and write them
std::string lines(const std::vector<long long>& values);
