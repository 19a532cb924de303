#pragma once

// Shared pieces of the fuzz targets: the pass phrase they encipher with, a quiet log, and the
// check that stops a run loudly when a property of the code under test does not hold.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/Log.hpp"

namespace pirrowick::fuzz {

/// A pass phrase of the real form (60 ASCII letters and digits); never the developer's secrets.
inline constexpr std::string_view kPassPhrase = "FuzzPassPhrase0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";
static_assert(kPassPhrase.size() == 60);

/// Keeps the log off the console for the whole run (the code under test logs every refusal).
inline void silenceLog() {
    static const bool once = [] {
        engine::Log::pushConsoleSilence();
        return true;
    }();
    (void)once;
}

/// Aborts with `what` when `condition` is false: libFuzzer keeps the input as a crash.
inline void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz property violated: %s\n", what);
        std::abort();
    }
}

} // namespace pirrowick::fuzz
