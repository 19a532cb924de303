#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace pirrowick::app::testing_support {

/// A virtual X display for tests that open a real window: starts `Xvfb` on a free display number
/// (it picks one itself and reports it) and stops it, by its process id, when destroyed.
class XvfbServer final {
public:
    /// The Xvfb program, or none when it is not installed.
    static std::optional<std::string> program();

    /// Starts the server; `display()` is empty when it could not start (see `error()`).
    XvfbServer(int width, int height);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    /// The display name (":N"), or empty.
    const std::string& display() const { return m_display; }
    const std::string& error() const { return m_error; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};

} // namespace pirrowick::app::testing_support
