#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pirrowick::engine {

enum class LogLevel { Debug, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Debug;
    std::string text;
};

/// Receives every line written through `Log` while it is installed.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogEntry& entry) = 0;
};

/// The engine's log: plain debug lines, warnings and errors.
///
/// Process-wide, like the engine's own console. Lines go to standard error (from the console
/// threshold up) and to every installed sink, in the order they were written. Safe to call from
/// any thread; sinks are called under the log's lock and must not log themselves.
class Log final {
public:
    static void debug(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    static void addSink(LogSink* sink);
    static void removeSink(LogSink* sink);

    /// Lines below this level are not printed to standard error (sinks still get them).
    static void setConsoleThreshold(LogLevel level);
    static LogLevel consoleThreshold();

    /// While positive, nothing is printed to standard error (used by `LogCapture::silence`).
    static void pushConsoleSilence();
    static void popConsoleSilence();
};

/// Collects the lines logged during its lifetime, for tests and tools that report them.
/// With `silence` set, the console stays quiet meanwhile: expected errors are not printed.
class LogCapture final : public LogSink {
public:
    explicit LogCapture(bool silence = false);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void write(const LogEntry& entry) override;

    std::vector<LogEntry> entries() const;
    /// The texts of all captured lines, in order.
    std::vector<std::string> lines() const;
    /// The texts of the captured lines of one level, in order.
    std::vector<std::string> lines(LogLevel level) const;
    /// True when some captured line equals `text` exactly.
    bool contains(std::string_view text) const;
    /// True when some captured line of the level equals `text` exactly.
    bool contains(LogLevel level, std::string_view text) const;
    /// Number of captured lines equal to `text`.
    int count(std::string_view text) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogEntry> m_entries;
    bool m_silence;
};

} // namespace pirrowick::engine
