#pragma once

#include <map>
#include <string>
#include <vector>

namespace pirrowick::app::testing_support {

/// Runs a program to its end (killed after `timeoutSec` by coreutils' `timeout`) with extra
/// environment variables (an empty value removes the variable); standard error is captured.
struct Finished {
    int exitStatus = -1; ///< the exit status; 124 when it was killed for taking too long
    std::string errorOutput;
};
Finished runProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& environment,
                    int timeoutSec = 60);

} // namespace pirrowick::app::testing_support
