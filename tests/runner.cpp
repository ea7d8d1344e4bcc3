#include "runner.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// The programs take the compiler flags of this runner: where the runner has
// AddressSanitizer, they have the sanitizers too.
#if defined(__SANITIZE_ADDRESS__)
#define PROGRAMS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PROGRAMS_SANITIZED 1
#endif
#endif

namespace {

// where the programs are and how they are started: see runner.h
struct Options {
    std::string programs = PROGRAM_DIR;
    std::vector<std::string> emulator;
    bool windows = false;
    bool reading_only = false;
} options;

// the path of a program in the programs' folder: NAME, or NAME.exe for
// Windows; its static build is static/NAME there
std::string executable(const std::string& name, bool linked_statically) {
    fs::path plain = fs::path(options.programs) / (linked_statically ? "static" : "") / name, exe = plain;
    exe += ".exe";
    return (fs::exists(plain) || !fs::exists(exe) ? plain : exe).string();
}

// Text that a row expects, as the programs under test write it: CR LF line
// ends on Windows, and the system's own reason for a folder.
std::string expected(const std::string& text) {
    std::string s;
    for (char c : text) {
        if (c == '\n' && options.windows) s += '\r';
        s += c;
    }
    for (std::size_t at; (at = s.find(folder_reason)) != std::string::npos;)
        s.replace(at, folder_reason.size(), options.windows ? "Permission denied" : "Is a directory");
    return s;
}

std::string slurp(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void spill(const fs::path& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
    if (!f.flush()) throw std::runtime_error("cannot write " + path.string());
}

// A fresh folder below the system's temporary folder, removed with the object.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "programs_test.XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error(std::strerror(errno));
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

struct Outcome {
    int status;
    std::string out, err;
    long peak_kib = 0;  // where the row measures it
};

// the status of a finished child as a shell gives it: 128 + N for signal N
int reap(pid_t pid) {
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0)
        if (errno != EINTR) throw std::runtime_error(std::strerror(errno));
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
}

// Starts the writer of a FIFO: it writes the text, and the later pieces
// 0.2 s apart, then closes the FIFO, or holds it open until it is killed.
pid_t start_writer(const fs::path& fifo, const Input& in) {
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::strerror(errno));
    if (pid == 0) {
        signal(SIGPIPE, SIG_IGN);  // a reader that stops early ends the writing, not the writer
        int fd = open(fifo.c_str(), O_WRONLY);  // waits for the reader
        auto put = [fd](const std::string& text) {
            for (std::size_t at = 0; fd >= 0 && at < text.size();) {
                ssize_t k = write(fd, text.data() + at, text.size() - at);
                if (k <= 0) _exit(0);
                at += k;
            }
        };
        put(in.text);
        for (const std::string& piece : in.later) {
            usleep(200000);
            put(piece);
        }
        while (in.kind == Input::held_fifo) pause();
        _exit(0);
    }
    return pid;
}

// The reader of an output FIFO that keeps it full, opened (for reading and
// writing, so that its open does not wait) and filled before the program
// starts: the program's open of the FIFO does not wait, and its first
// write does, until the reader goes. Returns its descriptor.
int fill_fifo(const fs::path& fifo) {
    int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0) throw std::runtime_error(std::strerror(errno));
    const char bytes[4096] = {};
    for (std::size_t n : {sizeof bytes, std::size_t(1)})
        while (write(fd, bytes, n) > 0) {
        }
    if (errno != EAGAIN) throw std::runtime_error(std::strerror(errno));
    return fd;
}

// whether process pid holds the file at path open for writing alone, as
// the program opens its output (and not as the runner's descriptor, which
// a child holds from its fork until it closes it)
bool writes(pid_t pid, const fs::path& path) {
    struct stat want, got;
    if (stat(path.c_str(), &want) != 0) throw std::runtime_error(std::strerror(errno));
    const std::string proc = "/proc/" + std::to_string(pid);
    std::error_code ec;
    for (const fs::directory_entry& fd : fs::directory_iterator(proc + "/fd", ec)) {
        if (stat(fd.path().c_str(), &got) != 0 || got.st_dev != want.st_dev || got.st_ino != want.st_ino) continue;
        std::ifstream info(proc + "/fdinfo/" + fd.path().filename().string());
        std::string field;
        int flags = 0;
        while (info >> field)
            if (field == "flags:" && info >> std::oct >> flags && (flags & O_ACCMODE) == O_WRONLY) return true;
    }
    return false;
}

// In a child: from here on /dev is an empty folder, in a mount namespace of
// the child's own (with a user namespace of its own where the user may not
// make one alone); false where the system allows neither.
bool hide_dev() {
    if (unshare(CLONE_NEWNS) != 0) {
        uid_t uid = getuid();
        gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // the same user and group inside, so that the row's folder stays its own
        auto put = [](const char* path, const std::string& text) {
            std::ofstream f(path);
            return bool(f << text << std::flush);
        };
        if (!put("/proc/self/setgroups", "deny") ||
            !put("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !put("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
            return false;
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("none", "/dev", "tmpfs", 0, nullptr) == 0;
}

// whether a child can hide /dev here, found once
bool dev_can_be_hidden() {
    static const bool can = [] {
        pid_t pid = fork();
        if (pid < 0) throw std::runtime_error(std::strerror(errno));
        if (pid == 0) _exit(hide_dev() && access("/dev/null", F_OK) != 0 ? 0 : 1);
        return reap(pid) == 0;
    }();
    return can;
}

// whether a seccomp filter can be installed here, found once
bool calls_can_be_denied() {
    static const bool can = [] {
        pid_t pid = fork();
        if (pid < 0) throw std::runtime_error(std::strerror(errno));
        if (pid == 0) {
            execl(DENY_CALLS_PROGRAM, DENY_CALLS_PROGRAM, "fcntl", "true", (char*)nullptr);
            _exit(127);
        }
        return reap(pid) == 0;
    }();
    return can;
}

// Runs the program in folder as the row says, through the emulator if
// there is one: with its arguments, its limits, its descriptors closed (by
// default standard input alone), /dev emptied, a call failing, calls
// denied or its peak memory measured where the row says so, and both
// console streams caught in files beside the folder; under a file-size
// limit, which would bind that file too, standard error goes through a
// pipe instead (the programs write a line at most). Where the output is a
// FIFO whose reader goes, SIGPIPE is ignored, and the reader goes once the
// program has opened the FIFO. A program that reads or writes a FIFO, or
// whose reads keep failing, is ended after 60 s, so that one that waits
// for more than its writer gives, or for a reader, or reads for ever,
// fails rather than hangs.
Outcome start(const std::string& exe, const fs::path& folder, const fs::path& logs, const Row& r,
               const fs::path& fifo, const fs::path& output) {
    fs::path out = logs / "stdout", err = logs / "stderr", peak = logs / "peak";
    std::vector<std::string> words = options.emulator;
    if (r.peak_mb > 0) words.insert(words.end(), {PEAK_MEMORY_PROGRAM, peak.string()});
    if (!r.denied.empty()) words.insert(words.end(), {DENY_CALLS_PROGRAM, r.denied});
    words.push_back(exe);
    words.insert(words.end(), r.args.begin(), r.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int pipe_fds[2] = {-1, -1};
    if (r.file_bytes > 0 && pipe(pipe_fds) != 0) throw std::runtime_error(std::strerror(errno));
    pid_t writer = fifo.empty() ? 0 : start_writer(fifo, r.in);
    const int reader = r.before == Before::fifo_whose_reader_goes ? fill_fifo(output) : -1;
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::strerror(errno));
    if (pid == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = pipe_fds[1] >= 0 ? pipe_fds[1] : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(folder.c_str()) != 0) _exit(125);
        // nothing of the runner's stays open in the program, so that a limit
        // on open files counts the program's own
        for (int fd = 3; fd < 1024; fd++) close(fd);
        close(0);
        if (open("/dev/null", O_RDONLY) != 0) _exit(125);
        for (int fd : r.closed) close(fd);
        if (r.no_dev_null && !hide_dev()) _exit(125);
        if (!r.failing_call.empty()) {
            setenv("LD_PRELOAD", FAILING_CALL_LIBRARY, 1);
            setenv("FAILING_CALL", r.failing_call.c_str(), 1);
            setenv("FAILING_NUMBER", std::to_string(r.failing_number).c_str(), 1);
            setenv("FAILING_ERRNO", std::to_string(r.failing_errno).c_str(), 1);
            if (r.failing_bytes > 0) setenv("FAILING_BYTES", std::to_string(r.failing_bytes).c_str(), 1);
            if (r.failing_every > 0) setenv("FAILING_EVERY", std::to_string(r.failing_every).c_str(), 1);
            // a sanitized program would stop: its runtime is no longer the first library
            setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
        }
        auto limit = [](int resource, rlim_t n) {
            rlimit lim{n, n};
            if (setrlimit(resource, &lim) != 0) _exit(125);
        };
        if (r.peak_mb > 0) setenv("MALLOC_PERTURB_", "1", 1);
        if (r.memory_mb > 0) limit(RLIMIT_AS, rlim_t(r.memory_mb) << 20);
        if (r.open_files > 0) limit(RLIMIT_NOFILE, r.open_files);
        if (r.file_bytes > 0) {
            limit(RLIMIT_FSIZE, r.file_bytes);
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        }
        if (reader >= 0) signal(SIGPIPE, SIG_IGN);
        if (writer || reader >= 0 || r.failing_every > 0) alarm(60);
        execvp(argv[0], argv.data());
        _exit(126);
    }
    if (reader >= 0) {
        for (int waited = 0; waited < 60000 && !writes(pid, output); waited++) usleep(1000);
        close(reader);
    }
    int status = reap(pid);
    if (writer) {
        kill(writer, SIGKILL);
        reap(writer);
    }
    Outcome o{status, slurp(out), ""};
    if (r.peak_mb > 0 && status != 125) o.peak_kib = std::stol(slurp(peak));
    if (pipe_fds[0] < 0) {
        o.err = slurp(err);
        return o;
    }
    close(pipe_fds[1]);
    char buf[4096];
    for (ssize_t k; (k = read(pipe_fds[0], buf, sizeof buf)) > 0;) o.err.append(buf, k);
    close(pipe_fds[0]);
    return o;
}

// Wine, rarely (seen once, on a loaded machine), fails to start a program at
// all. It says so on standard output, where the programs never write, and
// the program has not run, so that start is tried again, twice at most. As
// rarely on a loaded machine, a thread of Wine's own faults as the program
// ends, and Wine says so first on standard error: the run is tried again
// too, so that a fault of the program's own, which comes back, still fails.
Outcome launch(const std::string& exe, const fs::path& folder, const fs::path& logs, const Row& r,
               const fs::path& fifo, const fs::path& output) {
    const std::string not_started = "Application could not be started", fault = "wine: Unhandled page fault";
    for (int attempt = 1;; attempt++) {
        Outcome o = start(exe, folder, logs, r, fifo, output);
        const bool again = o.out.rfind(not_started, 0) == 0 || o.err.rfind(fault, 0) == 0;
        if (options.emulator.empty() || attempt == 3 || !again) return o;
        std::cerr << "the emulator did not start or end " << exe << " well, so it is started again: " << o.out
                  << o.err;
    }
}

}  // namespace

std::string err(const Program& p, const std::string& what) { return p.name + ": " + p.input + ": " + what + "\n"; }

std::string err_out(const Program& p, const std::string& what) { return p.name + ": " + p.output + ": " + what + "\n"; }

std::string at(const Program& p, long long line, const std::string& what) {
    return p.name + ":" + p.input + ":" + std::to_string(line) + ": " + what + "\n";
}

std::string at_block_end(const std::string& count, char padding, int last_bytes, const std::string& text) {
    return count + std::string(block - last_bytes - count.size(), padding) + text;
}

long long line_at_block_end(const std::string& count, int last_bytes) {
    return 1 + (long long)(block - last_bytes - count.size());
}

std::string across_block_edges(const std::string& count, const std::vector<std::string>& tokens) {
    std::string s = count;
    for (const std::string& token : tokens) {
        s.resize((s.size() / block + 1) * block - 1, ' ');
        s += token;
    }
    return s;
}

// the name a row gets for the standard descriptors it closes: _fds_0_2_closed
std::string closed_name(const std::vector<int>& fds) {
    std::string name = "_fds";
    for (int fd : fds) name += "_" + std::to_string(fd);
    return name + "_closed";
}

std::vector<Row> with_standard_descriptors_closed(const Row& failing) {
    struct Way {
        const char* name;
        bool no_dev_null;
        const char* denied;
    };
    const std::vector<Way> ways = {{"", false, ""},
                                   {"_without_dev_null", true, ""},
                                   {"_without_dev_null_or_pipe", false, "open_rdwr,pipe"}};
    std::vector<Row> rows;
    for (const std::vector<int>& fds : std::vector<std::vector<int>>{{2}, {1, 2}, {0, 2}, {0, 1, 2}})
        for (const Way& way : ways)
            for (bool asking_denied : {false, true}) {
                Row r = failing;
                r.name += closed_name(fds) + way.name + (asking_denied ? "_fcntl_and_fstat_denied" : "");
                r.err = "";
                r.closed = fds;
                r.no_dev_null = way.no_dev_null;
                r.denied = way.denied;
                if (asking_denied) r.denied += std::string(r.denied.empty() ? "" : ",") + "fcntl,fstat";
                rows.push_back(r);
            }
    return rows;
}

std::vector<Row> under_descriptor_limits(const Row& ok, const Row& failing, int needed) {
    std::vector<Row> rows;
    for (const std::vector<int>& fds : std::vector<std::vector<int>>{{0}, {1}, {2}, {0, 1}, {0, 2}, {1, 2}, {0, 1, 2}})
        for (bool no_dev_null : {false, true})
            for (int limit : {needed, needed - 1}) {
                const bool odd_one_left = no_dev_null && fds.size() % 2 == 1 && limit == 3;
                Row r = limit == needed || odd_one_left ? ok : failing;
                r.name = ok.name + closed_name(fds) + (no_dev_null ? "_without_dev_null" : "") + "_under_" +
                         std::to_string(limit) + "_open_files";
                if (std::find(fds.begin(), fds.end(), 2) != fds.end()) r.err = "";
                r.closed = fds;
                r.no_dev_null = no_dev_null;
                r.open_files = limit;
                rows.push_back(r);
            }
    return rows;
}

std::vector<Case> with(const Program& program, std::initializer_list<std::vector<Row>> tables) {
    std::vector<Case> cases;
    for (const std::vector<Row>& rows : tables)
        for (const Row& r : rows) cases.push_back({program, r});
    return cases;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.program.name << ' ' << c.row.name; }

std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.row.name; }

std::string lines(const std::vector<long long>& values) {
    std::ostringstream s;
    for (long long v : values) s << v << '\n';
    return s.str();
}

TEST_P(Run, Program) {
    const Program& p = GetParam().program;
    const Row& r = GetParam().row;
    if (options.reading_only && !r.reading) GTEST_SKIP() << "--reading-only: not a row of the reading cases";
#ifdef PROGRAMS_SANITIZED
    // the sanitizers reserve terabytes of address space at start-up
    if (r.memory_mb > 0) GTEST_SKIP() << "an address-space limit cannot be set for a sanitized program";
    // the vptr check reads the process's memory map, and without a
    // descriptor to spare it reports every virtual call as an error
    if (r.open_files > 0) GTEST_SKIP() << "an open-file limit would bind the sanitizers, which open files of their own";
    // and it tries whether memory can be read by writing it to a pipe
    if (r.denied.find("pipe") != std::string::npos)
        GTEST_SKIP() << "without pipes the sanitizers' vptr check reports every virtual call as an error";
    // and their allocator takes no notice of MALLOC_PERTURB_
    if (r.peak_mb > 0) GTEST_SKIP() << "the sanitizers' allocator fills no memory it hands out";
#endif
#ifdef _LIBCPP_VERSION
    // Built natively, the runner and the programs share one C++ library.
    if (options.emulator.empty() && r.in.kind == Input::held_fifo)
        GTEST_SKIP() << "libc++ fills its whole buffer from a FIFO before it gives a byte, so it waits for the writer";
#endif
    if (!options.emulator.empty() && r.memory_mb > 0)
        GTEST_SKIP() << "an address-space limit would bind the emulator, which reserves far more than the program";
    if (!options.emulator.empty() && r.peak_mb > 0)
        GTEST_SKIP() << "the peak memory would be the emulator's, which holds far more than the program";
    if (!options.emulator.empty() && r.open_files > 0)
        GTEST_SKIP() << "an open-file limit would bind the emulator, which holds files of its own";
    if (options.windows && r.file_bytes > 0)
        GTEST_SKIP() << "a file-size limit would bind Wine, which writes files of its own";
    if (options.windows && r.closed != std::vector<int>{0})
        GTEST_SKIP() << "a Windows program has no POSIX descriptors to guard";
    if (options.windows && r.before == Before::fifo_whose_reader_goes)
        GTEST_SKIP() << "a Windows program writes no FIFO";
    if (!options.emulator.empty() && !r.failing_call.empty())
        GTEST_SKIP() << "a preloaded library would go into the emulator, not the program";
    if (!options.emulator.empty() && !r.denied.empty())
        GTEST_SKIP() << "a seccomp filter would deny the emulator's own calls";
    if (!r.denied.empty() && !calls_can_be_denied())
        GTEST_SKIP() << "this system has no seccomp filters for a child";
    if (r.no_dev_null && !dev_can_be_hidden())
        GTEST_SKIP() << "this system lets no child empty /dev in a mount namespace of its own";
    const bool linked_statically = r.denied.find("fstat") != std::string::npos;
    if (linked_statically && !STATIC_PROGRAMS)
        GTEST_SKIP() << "this build's compiler and flags make no static program (CMake tried one), "
                        "and the loader cannot start a program without fstat";
    TempDir root;
    fs::path folder = root.path / "run";
    fs::create_directory(folder);

    fs::path fifo;
    switch (r.in.kind) {
        case Input::bytes: spill(folder / p.input, r.in.text); break;
        case Input::folder: fs::create_directory(folder / p.input); break;
        case Input::fifo:
        case Input::held_fifo:
            fifo = folder / p.input;
            if (mkfifo(fifo.c_str(), 0644) != 0) throw std::runtime_error(std::strerror(errno));
            break;
        case Input::none: break;
    }
    switch (r.before) {
        case Before::nothing: break;
        case Before::stale: spill(folder / p.output, stale_answer); break;
        case Before::folder: fs::create_directory(folder / p.output); break;
        case Before::full: fs::create_symlink("/dev/full", folder / p.output); break;
        case Before::fifo_whose_reader_goes:
            if (mkfifo((folder / p.output).c_str(), 0644) != 0) throw std::runtime_error(std::strerror(errno));
            break;
    }

    Outcome o;
    for (int i = 0; i < r.runs; i++)
        o = launch(executable(p.name, linked_statically), folder, root.path, r, fifo, folder / p.output);

    EXPECT_EQ(o.status, r.status);
    EXPECT_EQ(o.out, "");
    if (r.peak_mb > 0) {
        EXPECT_LT(o.peak_kib, r.peak_mb * 1024L) << "peak resident memory in KiB";
    }
    EXPECT_EQ(o.err, expected(r.err));
    if (r.before == Before::folder) {
        EXPECT_TRUE(fs::is_directory(folder / p.output));
    } else if (r.before == Before::full) {
        EXPECT_TRUE(fs::is_symlink(folder / p.output));
    } else if (r.before == Before::fifo_whose_reader_goes) {
        EXPECT_TRUE(fs::is_fifo(folder / p.output));
    } else {
        fs::path out = folder / p.output;
        ASSERT_TRUE(fs::is_regular_file(out)) << p.output << " was not written";
        EXPECT_EQ(slurp(out), expected(r.out));
    }
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);  // takes GoogleTest's own options out of argv
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a.rfind("--programs=", 0) == 0) options.programs = a.substr(11);
        else if (a.rfind("--emulator=", 0) == 0) options.emulator.push_back(a.substr(11));
        else if (a == "--windows") options.windows = true;
        else if (a == "--reading-only") options.reading_only = true;
        else {
            std::cerr << argv[0] << ": unknown option " << a << " (see tests/runner.h)\n";
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
