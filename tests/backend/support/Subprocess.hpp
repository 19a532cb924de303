#pragma once

#include <string>
#include <vector>

namespace pirrowick::testing {

struct ProcessResult {
    int exitCode = -1; ///< -1 when the program could not run or was killed by a signal
    std::string out;
    std::string err;
};

/// Runs `argv` (argv[0] is a path) with `input` on its standard input and waits for it; gives its exit
/// status and everything it wrote. Output goes through temporary files, so nothing can deadlock.
/// `environment` entries ("NAME=value") are added to the inherited environment.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input = {},
                         const std::vector<std::string>& environment = {});

} // namespace pirrowick::testing
