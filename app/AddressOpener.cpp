/*
 * Starts the desktop's xdg-open as a child process for an address that passes a check of its
 * scheme and characters. The open call records the child's pid in m_started and returns while the
 * helper still runs; reap later collects the finished ones without blocking.
 */
#include "AddressOpener.hpp"

#include <algorithm>
#include <cctype>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/Log.hpp"

extern char** environ;

namespace pirrowick::app {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The casts matter: tolower is undefined for a negative char, which a non-ASCII
               // byte can be.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

bool AddressOpener::allowed(std::string_view address) {
    const bool scheme = startsWithNoCase(address, "https://") || startsWithNoCase(address, "http://") ||
                        startsWithNoCase(address, "mailto:");
    // No control characters (a newline could split what a helper program reads).
    const bool clean = std::none_of(address.begin(), address.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    return scheme && clean && address.size() > 8;
}

void AddressOpener::open(const std::string& address) {
    if (!allowed(address)) {
        engine::Log::warning("frontend: not opening '" + address + "': only web and mail addresses open on the desktop");
        return;
    }
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        engine::Log::warning("frontend: cannot start xdg-open to open " + address);
        return;
    }
    m_started.push_back(pid);
}

void AddressOpener::reap() {
    std::erase_if(m_started, [](pid_t pid) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs, so its pid stays listed. A
        // collected child gives its pid and an error gives -1; both drop the entry.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

} // namespace pirrowick::app
