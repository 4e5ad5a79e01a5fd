#pragma once
// Runs a built program of the project with an argument list (no shell) and
// collects its exit code and output.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramResult {
    // Stays -1 if fork or waitpid fails or a signal ends the child.
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Starts the program with its output going to files in `scratch`; extraEnv
// entries are "NAME=value" (or "NAME=" to clear) added for the run.
inline pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& scratch,
                          const std::vector<std::string>& extraEnv = {}) {
    std::filesystem::path outFile = scratch / "program.out", errFile = scratch / "program.err";
    pid_t child = fork();
    if (child == 0) {
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        for (const std::string& entry : extraEnv) {
            size_t eq = entry.find('=');
            setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
        }
        std::vector<char*> argv;
        std::string path = program;
        argv.push_back(path.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    return child;
}

// What a started program gave once it ended (-1 for an exit by a signal).
inline ProgramResult ResultOf(int waitStatus, const std::filesystem::path& scratch) {
    ProgramResult result;
    if (WIFEXITED(waitStatus)) result.exitCode = WEXITSTATUS(waitStatus);
    result.out = ReadAll(scratch / "program.out");
    result.err = ReadAll(scratch / "program.err");
    return result;
}

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& scratch,
                                const std::vector<std::string>& extraEnv = {}) {
    pid_t child = StartProgram(program, args, scratch, extraEnv);
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child) return ProgramResult{};
    return ResultOf(status, scratch);
}

}  // namespace testsupport
