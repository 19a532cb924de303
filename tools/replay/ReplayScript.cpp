/*
 * Turns script text into a list of timed commands, one line at a time. A line is split into words:
 * the first gives the time, the second picks the action, and a tap takes a pole index as its
 * third. The string overload wraps its text in a stream and hands it to the stream overload. The
 * first bad line ends the read, and the result then carries an error and no commands.
 */
#include "ReplayScript.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace pirrowick {
namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> out;
    std::string word;
    while (words >> word) {
        out.push_back(word);
    }
    return out;
}

// The whole word must be consumed, so "1.5x" is refused because strtod stops at the x. strtod also
// accepts "inf" and "nan", which is why finiteness is tested separately.
std::optional<double> parseSeconds(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0.0) {
        return std::nullopt;
    }
    return value;
}

// Six digits at most keep the value at 999999 or below, so the int cannot overflow. "12" builds up
// as 1, then 1 * 10 + 2 = 12. A sign is not a digit, so "-1" is refused.
std::optional<int> parsePole(const std::string& text) {
    if (text.empty() || text.size() > 6) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

ReplayScript::Result ReplayScript::parse(std::istream& in) {
    Result result;
    std::string line;
    int lineNumber = 0;
    double lastSec = 0.0;
    // Captures by reference, so the message carries the number of the line being read. Clearing
    // the commands keeps a caller from running the part of a script that came before the error.
    auto fail = [&](const std::string& why) {
        result.commands.clear();
        result.error = "line " + std::to_string(lineNumber) + ": " + why;
        return result;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string> words = splitWords(line);
        // The empty test must come first, since front() needs a word to look at. An indented "#"
        // also marks a comment, but one after a command counts as extra words and is refused.
        if (words.empty() || words.front().front() == '#') {
            continue;
        }
        const std::optional<double> sec = parseSeconds(words[0]);
        if (!sec) {
            return fail("bad time \"" + words[0] + "\" (expected seconds, a number >= 0)");
        }
        // Equal times pass, so two commands may share a moment: after 2.0, another 2.0 is accepted
        // and 1.9 is refused.
        if (*sec < lastSec) {
            return fail("time " + words[0] + " is earlier than the command before it");
        }
        if (words.size() < 2) {
            return fail("missing command after the time (tap <pole>, undo or newpole)");
        }
        ReplayCommand command;
        command.atSec = *sec;
        command.line = lineNumber;
        const std::string& verb = words[1];
        if (verb == "tap") {
            if (words.size() != 3) {
                return fail("tap needs exactly one pole index");
            }
            const std::optional<int> pole = parsePole(words[2]);
            if (!pole) {
                return fail("bad pole index \"" + words[2] + "\"");
            }
            command.action = ReplayAction::Tap;
            command.pole = *pole;
        } else if (verb == "undo" || verb == "newpole") {
            if (words.size() != 2) {
                return fail(verb + " takes no argument");
            }
            command.action = verb == "undo" ? ReplayAction::Undo : ReplayAction::NewPole;
        } else {
            return fail("unknown command \"" + verb + "\" (expected tap, undo or newpole)");
        }
        lastSec = *sec;
        result.commands.push_back(command);
    }
    return result;
}

ReplayScript::Result ReplayScript::parse(const std::string& text) {
    std::istringstream in(text);
    return parse(in);
}

} // namespace pirrowick
