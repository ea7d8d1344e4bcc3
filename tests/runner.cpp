#include "runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

// where the programs are and how they are started: see runner.h
struct Options {
    std::string programs = PROGRAM_DIR;
    std::vector<std::string> emulator;
    bool crlf = false;
} options;

// the path of a program in the programs' folder: NAME, or NAME.exe for Windows
std::string executable(const std::string& name) {
    fs::path plain = fs::path(options.programs) / name, exe = plain;
    exe += ".exe";
    return (fs::exists(plain) || !fs::exists(exe) ? plain : exe).string();
}

// text as a program that writes CR LF line ends writes it
std::string line_ends(const std::string& text) {
    if (!options.crlf) return text;
    std::string s;
    for (char c : text) {
        if (c == '\n') s += '\r';
        s += c;
    }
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
};

// Runs the program in folder with the given arguments, through the emulator
// if there is one, standard input closed and both console streams caught in
// files beside the folder.
Outcome start(const std::string& exe, const fs::path& folder, const fs::path& logs,
               const std::vector<std::string>& args, int memory_mb) {
    fs::path out = logs / "stdout", err = logs / "stderr";
    std::vector<std::string> words = options.emulator;
    words.push_back(exe);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::strerror(errno));
    if (pid == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(folder.c_str()) != 0) _exit(125);
        close(o);
        close(e);
        close(0);
        if (memory_mb > 0) {
            rlimit lim{rlim_t(memory_mb) << 20, rlim_t(memory_mb) << 20};
            if (setrlimit(RLIMIT_AS, &lim) != 0) _exit(125);
        }
        execvp(argv[0], argv.data());
        _exit(126);
    }
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0)
        if (errno != EINTR) throw std::runtime_error(std::strerror(errno));
    int status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    return {status, slurp(out), slurp(err)};
}

// Wine, rarely (seen once, on a loaded machine), fails to start a program at
// all. It says so on standard output, where the programs never write, and
// the program has not run, so that start is tried again, twice at most.
Outcome launch(const std::string& exe, const fs::path& folder, const fs::path& logs,
               const std::vector<std::string>& args, int memory_mb) {
    const std::string not_started = "Application could not be started";
    for (int attempt = 1;; attempt++) {
        Outcome o = start(exe, folder, logs, args, memory_mb);
        if (options.emulator.empty() || attempt == 3 || o.out.rfind(not_started, 0) != 0) return o;
        std::cerr << "the emulator did not start " << exe << ", so it is started again: " << o.out;
    }
}

}  // namespace

std::vector<Case> with(const Program& program, const std::vector<Row>& rows) {
    std::vector<Case> cases;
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
#ifdef PROGRAMS_SANITIZED
    // the sanitizers reserve terabytes of address space at start-up
    if (r.memory_mb > 0) GTEST_SKIP() << "an address-space limit cannot be set for a sanitized program";
#endif
    if (!options.emulator.empty() && r.memory_mb > 0)
        GTEST_SKIP() << "an address-space limit would bind the emulator, which reserves far more than the program";
    TempDir root;
    fs::path folder = root.path / "run";
    fs::create_directory(folder);

    switch (r.in.kind) {
        case Input::bytes: spill(folder / p.input, r.in.text); break;
        case Input::folder: fs::create_directory(folder / p.input); break;
        case Input::none: break;
    }
    switch (r.before) {
        case Before::nothing: break;
        case Before::stale: spill(folder / p.output, "an answer left by an earlier run\n1\n2\n3\n"); break;
        case Before::folder: fs::create_directory(folder / p.output); break;
        case Before::full: fs::create_symlink("/dev/full", folder / p.output); break;
    }

    Outcome o;
    for (int i = 0; i < r.runs; i++) o = launch(executable(p.name), folder, root.path, r.args, r.memory_mb);

    EXPECT_EQ(o.status, r.status);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, line_ends(r.err));
    if (r.before == Before::folder) {
        EXPECT_TRUE(fs::is_directory(folder / p.output));
    } else if (r.before == Before::full) {
        EXPECT_TRUE(fs::is_symlink(folder / p.output));
    } else {
        fs::path out = folder / p.output;
        ASSERT_TRUE(fs::is_regular_file(out)) << p.output << " was not written";
        EXPECT_EQ(slurp(out), line_ends(r.out));
    }
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);  // takes GoogleTest's own options out of argv
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a.rfind("--programs=", 0) == 0) options.programs = a.substr(11);
        else if (a.rfind("--emulator=", 0) == 0) options.emulator.push_back(a.substr(11));
        else if (a == "--crlf") options.crlf = true;
        else {
            std::cerr << argv[0] << ": unknown option " << a << " (see tests/runner.h)\n";
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
