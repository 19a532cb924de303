/*
 * Starts an Xvfb process and learns from a pipe which display it chose. The constructor finds the
 * program, passes it the pipe's write end by descriptor number, and reads the display number back
 * before returning. Each failure leaves a message in the error string and the display name empty.
 * The destructor ends the process if one was started.
 */
#include "XvfbServer.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pirrowick::app::testing_support {

namespace {

// Limits each wait for the next byte from the server, not the start as a whole.
constexpr int kStartTimeoutMs = 20000;

} // namespace

std::optional<std::string> XvfbServer::program() {
    for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"}) {
        if (access(path, X_OK) == 0) {
            return std::string(path);
        }
    }
    return std::nullopt;
}

XvfbServer::XvfbServer(int width, int height) {
    const auto path = program();
    if (!path) {
        m_error = "Xvfb is not installed";
        return;
    }
    std::array<int, 2> pipeFds{};
    if (pipe(pipeFds.data()) != 0) {
        m_error = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    // The child inherits the write end under the same descriptor number, so that number can go on
    // its command line.
    const std::string fd = std::to_string(pipeFds[1]);
    // Width, height and colour depth, for example "1280x720x24".
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {*path, "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&m_pid, path->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, a server that exits early ends the pipe, so the read below
    // returns 0 instead of waiting out the limit.
    close(pipeFds[1]);
    if (spawned != 0) {
        m_pid = -1;
        // posix_spawn returns its error code rather than setting errno, so the message is made
        // from the return value.
        m_error = std::string("cannot start Xvfb: ") + std::strerror(spawned);
        close(pipeFds[0]);
        return;
    }
    // Xvfb writes the display number, then a newline, once it accepts connections.
    std::string number;
    pollfd waitFor{pipeFds[0], POLLIN, 0};
    while (poll(&waitFor, 1, kStartTimeoutMs) > 0) {
        char c = 0;
        if (read(pipeFds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number.push_back(c);
    }
    close(pipeFds[0]);
    if (number.empty()) {
        // The process id is kept here, so a server that started but stayed silent is still stopped
        // by the destructor.
        m_error = "Xvfb did not report a display";
        return;
    }
    // The bytes '9', '9' and a newline give ":99".
    m_display = ":" + number;
}

XvfbServer::~XvfbServer() {
    if (m_pid > 0) {
        // A pid of -1 must never reach kill, where it would address every process the caller may
        // signal; the test above prevents that. The waitpid then reaps the child so that no zombie
        // remains.
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}

} // namespace pirrowick::app::testing_support
