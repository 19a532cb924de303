#include <gtest/gtest.h>

#include "platform/Log.hpp"

// Tests print only warnings and errors; debug lines are read through LogCapture where they matter.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    pirrowick::engine::Log::setConsoleThreshold(pirrowick::engine::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
