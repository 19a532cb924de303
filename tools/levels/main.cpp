/*
 * Hands the arguments after the program name to runLevelsCli with the standard streams.
 */
#include <iostream>

#include "LevelsCli.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return pirrowick::runLevelsCli(args, std::cout, std::cerr);
}
