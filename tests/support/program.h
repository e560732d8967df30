// Runs the real program as scripts outside the project do: its exit status and what it
// printed on each stream.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace vorgo::testing {

// The status stays -1 when the program could not be started, which no real exit gives.
struct Outcome {
    int status = -1;
    std::string out, err;
    bool outHas(const std::string& s) const { return out.find(s) != std::string::npos; }
    bool errHas(const std::string& s) const { return err.find(s) != std::string::npos; }
};

// A file that cannot be opened reads as an empty string.
inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// `scratch` keeps the two output files.
inline Outcome runProgram(const std::string& exe, std::vector<std::string> args, const std::filesystem::path& scratch) {
    // By convention the first argument is the program's own path.
    args.insert(args.begin(), exe);
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, so `args` must not change from here until
    // the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto outPath = scratch / "stdout", errPath = scratch / "stderr";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // A program that reads its input gets end of file at once instead of waiting on the terminal.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    // Truncating drops the output of an earlier run. The folder itself must exist already.
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome r;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
        int st = 0;
        waitpid(pid, &st, 0);
        // An exit code is passed on as it is; death by signal 6 gives 128 + 6 = 134, as in a
        // shell.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    return r;
}

} // namespace vorgo::testing
