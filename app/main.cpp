#include <iostream>
#include <string>
#include <vector>

#include "AppOptions.hpp"

int main(int argc, char** argv) {
    using pirrowick::app::AppOptions;
    const auto parsed = AppOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.error) {
        std::cerr << "pirrowick: " << *parsed.error << "\n" << AppOptions::usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << AppOptions::usage();
        return 0;
    }
    return 0;
}
