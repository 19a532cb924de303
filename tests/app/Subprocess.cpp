/*
 * Runs a command under `timeout` and collects what it writes to standard error. The parent's
 * environment is merged with the overrides, argument and environment arrays are built, and the
 * child is spawned with its error stream on a pipe. The pipe is then read to its end before the
 * child is reaped. If the pipe or the spawn fails, the result keeps its default exit status of -1.
 */
#include "Subprocess.hpp"

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pirrowick::app::testing_support {

Finished runProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& environment,
                    int timeoutSec) {
    Finished finished;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string key = entry.substr(0, entry.find('='));
        // Inherited entries named in the overrides are dropped here, so the loop below can add the
        // new value without leaving a duplicate, or add nothing to remove the variable.
        if (environment.count(key) == 0) {
            env.push_back(entry);
        }
    }
    for (const auto& [key, value] : environment) {
        if (!value.empty()) {
            env.push_back(key + "=" + value);
        }
    }
    std::vector<std::string> command = {"timeout", std::to_string(timeoutSec)};
    command.insert(command.end(), args.begin(), args.end());
    // These pointers refer into the strings of `command`, which must not be changed or resized
    // until the spawn has returned. The same holds for `envp` and `env`.
    std::vector<char*> argv;
    for (auto& a : command) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    std::array<int, 2> err{};
    if (pipe(err.data()) != 0) {
        return finished;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end, or the read loop below would never see end of
    // file.
    close(err[1]);
    if (spawned != 0) {
        close(err[0]);
        return finished;
    }
    char buffer[4096];
    ssize_t n = 0;
    // Draining the pipe before waitpid matters: a child that fills the pipe would block on writing
    // while the parent waited for it to exit.
    while ((n = read(err[0], buffer, sizeof(buffer))) > 0) {
        finished.errorOutput.append(buffer, static_cast<std::size_t>(n));
    }
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Follows the shell convention for a death by signal: signal 9 gives 128 + 9 = 137.
    finished.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return finished;
}

} // namespace pirrowick::app::testing_support
