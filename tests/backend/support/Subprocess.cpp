/*
 * Runs a program with fork and execv, its three standard streams tied to temporary files. The
 * parent fills the input file first, waits for the child to end, and only then reads the output
 * files and deletes all three.
 */
#include "support/Subprocess.hpp"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace pirrowick::testing {
namespace {

int tempFile(std::string& path) {
    path = "/tmp/pirrowick-proc-XXXXXX";
    return mkstemp(path.data());
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input,
                         const std::vector<std::string>& environment) {
    ProcessResult result;
    std::string inPath, outPath, errPath;
    const int inFd = tempFile(inPath);
    const int outFd = tempFile(outPath);
    const int errFd = tempFile(errPath);
    if (inFd < 0 || outFd < 0 || errFd < 0) {
        result.err = "cannot make temporary files";
        return result;
    }
    if (!input.empty() && write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        result.err = "cannot write the input";
    }
    // The child shares this file offset, so without the rewind it would start at the end and read
    // nothing.
    lseek(inFd, 0, SEEK_SET);

    const pid_t child = fork();
    if (child == 0) {
        dup2(inFd, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        for (const std::string& entry : environment) {
            // putenv keeps the pointer instead of copying; the strings outlive the call because
            // execv follows at once.
            putenv(const_cast<char*>(entry.c_str()));
        }
        std::vector<char*> args;
        for (const std::string& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only if execv fails. _exit skips the parent's exit handlers and buffered output,
        // which the child has inherited.
        _exit(127);
    }
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    close(inFd);
    close(outFd);
    close(errFd);
    result.out = slurp(outPath);
    // Appends, so that an earlier note about unwritten input is kept.
    result.err += slurp(errPath);
    unlink(inPath.c_str());
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
}

} // namespace pirrowick::testing
