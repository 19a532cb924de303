/*
 * Reads the argument list in one left-to-right pass, then checks which options may go together.
 * Those checks wait for the end of the loop, so the order of the options does not matter; a
 * repeated option overwrites its earlier value. The first problem found ends the parse with the
 * error set, and the options then hold only what was read before it.
 */
#include "AppOptions.hpp"

#include <charconv>

namespace pirrowick::app {

namespace {

/// A whole decimal number in [minimum, maximum], or none.
std::optional<long> wholeNumber(const std::string& text, long minimum, long maximum) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is no digit, so "12px" leaves ptr short of end
    // and is refused. It also takes no leading space or plus sign, and reports a number too big
    // for long through ec.
    if (ec != std::errc{} || ptr != end || text.empty() || value < minimum || value > maximum) {
        return std::nullopt;
    }
    return value;
}

} // namespace

const char* AppOptions::usage() {
    return "usage: pirrowick [--width W] [--height H] [--quit-after-frames N] [--software | --gpu]\n"
           "       pirrowick --snapshot OUT.png --frames N [--level K] [--script FILE] [--width W] [--height H]\n";
}

AppOptions::Parsed AppOptions::parse(const std::vector<std::string>& args) {
    Parsed parsed;
    AppOptions& o = parsed.options;
    bool framesGiven = false;
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--software") {
            o.software = true;
            continue;
        }
        if (arg == "--gpu") {
            o.gpu = true;
            continue;
        }
        const bool takesValue = arg == "--width" || arg == "--height" || arg == "--quit-after-frames" ||
                                arg == "--snapshot" || arg == "--frames" || arg == "--level" ||
                                arg == "--script";
        if (!takesValue) {
            return fail("unknown option '" + arg + "'");
        }
        if (i + 1 >= args.size()) {
            return fail("option " + arg + " needs a value");
        }
        // Moving i on here consumes the value, so it is never read as an option itself: "--script
        // --gpu" takes "--gpu" as the file name.
        const std::string& value = args[++i];
        if (arg == "--snapshot" || arg == "--script") {
            if (value.empty()) {
                return fail("option " + arg + " needs a file name");
            }
            (arg == "--snapshot" ? o.snapshotPath : o.scriptPath) = value;
            continue;
        }
        // Zero is accepted for --frames alone; the other numeric options start at 1.
        const long minimum = (arg == "--frames" || arg == "--level") ? (arg == "--level" ? 1 : 0) : 1;
        // Both limits fit in an int, so the narrowing casts below lose nothing.
        const long maximum = (arg == "--width" || arg == "--height") ? kMaxSide : 100'000'000;
        const auto number = wholeNumber(value, minimum, maximum);
        if (!number) {
            return fail("option " + arg + " takes a whole number from " + std::to_string(minimum) + " to " +
                        std::to_string(maximum) + ", not '" + value + "'");
        }
        if (arg == "--width") {
            o.width = static_cast<int>(*number);
        } else if (arg == "--height") {
            o.height = static_cast<int>(*number);
        } else if (arg == "--quit-after-frames") {
            o.quitAfterFrames = *number;
        } else if (arg == "--frames") {
            o.frames = *number;
            // Needed because 0 is both the default of frames and a legal value, so the number
            // alone cannot tell whether the option was given.
            framesGiven = true;
        } else {
            o.level = static_cast<int>(*number);
        }
    }

    // Help skips the combination checks, so "--help --software --gpu" is no error. An unknown
    // option or a bad value has already failed in the loop.
    if (o.help) {
        return parsed;
    }
    if (o.software && o.gpu) {
        return fail("--software and --gpu cannot both be given");
    }
    if (o.snapshotPath) {
        if (!framesGiven) {
            return fail("--snapshot needs --frames N");
        }
        if (o.quitAfterFrames) {
            return fail("--quit-after-frames is for the window; a snapshot stops after --frames");
        }
    } else if (framesGiven || o.level || o.scriptPath) {
        return fail("--frames, --level and --script work only with --snapshot");
    }
    return parsed;
}

} // namespace pirrowick::app
