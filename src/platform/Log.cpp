/*
 * Sends each log line to standard error and to the installed sinks, all guarded by one
 * process-wide state and its mutex. The threshold and the silence count affect the console only.
 * `LogCapture` is a sink that installs itself for its lifetime and keeps its entries under a
 * second mutex, so they can be read while other threads log.
 */
#include "platform/Log.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace pirrowick::engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    LogLevel threshold = LogLevel::Debug;
    // A count rather than a flag, so overlapping captures can each silence the console; printing
    // resumes when it is back at zero.
    int silence = 0;
};

LogState& state() {
    // Built on first use, which lets code running during static initialization log already.
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    }
    return "";
}

} // namespace

void Log::debug(std::string_view text) { write(LogLevel::Debug, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    const LogEntry entry{level, std::string(text)};
    std::lock_guard lock(s.mutex);
    // The comparison relies on `LogLevel` being declared in rising severity.
    if (s.silence == 0 && level >= s.threshold) {
        // A string view need not end in a null character, hence the explicit length.
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
    // The lock is held across the sinks, which keeps lines in the same order everywhere. The mutex
    // is not recursive, so a sink that logs, or adds or removes sinks, would lock it twice.
    for (LogSink* sink : s.sinks) {
        sink->write(entry);
    }
}

void Log::addSink(LogSink* sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(sink);
}

void Log::removeSink(LogSink* sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Drops every occurrence, so a sink added twice is gone after one call.
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::setConsoleThreshold(LogLevel level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.threshold = level;
}

LogLevel Log::consoleThreshold() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.threshold;
}

void Log::pushConsoleSilence() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    ++s.silence;
}

void Log::popConsoleSilence() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // An unmatched pop leaves the count at zero instead of driving it negative, which would mute
    // the console too.
    if (s.silence > 0) {
        --s.silence;
    }
}

LogCapture::LogCapture(bool silence) : m_silence(silence) {
    if (m_silence) {
        Log::pushConsoleSilence();
    }
    Log::addSink(this);
}

LogCapture::~LogCapture() {
    // Comes first: once it returns, no `write` is running on this object and none can start, so
    // its members may be destroyed.
    Log::removeSink(this);
    if (m_silence) {
        Log::popConsoleSilence();
    }
}

void LogCapture::write(const LogEntry& entry) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(entry);
}

std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy made under the lock; later lines do not appear in it.
    return m_entries;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    out.reserve(m_entries.size());
    for (const LogEntry& e : m_entries) {
        out.push_back(e.text);
    }
    return out;
}

std::vector<std::string> LogCapture::lines(LogLevel level) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const LogEntry& e : m_entries) {
        if (e.level == level) {
            out.push_back(e.text);
        }
    }
    return out;
}

// Takes no lock itself, since `count` locks the same non-recursive mutex.
bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

int LogCapture::count(std::string_view text) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [&](const LogEntry& e) { return e.text == text; }));
}

void LogCapture::clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace pirrowick::engine
