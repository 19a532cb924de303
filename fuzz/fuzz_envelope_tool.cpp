// pirrowick-envelope: the tool's own main, with its real arguments and standard streams. The input
// picks the command and gives the pass phrase file (a bare pass phrase or a secrets file) and the
// standard input. A `wrap` that succeeds is unwrapped again and must give the record back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "backend/StringCipher.hpp"
#include "platform/types/Utf8.hpp"
#include "support/FuzzSupport.hpp"

int pirrowickEnvelopeMain(int argc, char** argv);

namespace {

using pirrowick::fuzz::require;

const std::filesystem::path& phraseFile() {
    static const std::filesystem::path file = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pirrowick-fuzz-phrase-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        require(fd >= 0, "a temporary file");
        close(fd);
        return std::filesystem::path(pattern);
    }();
    return file;
}

struct RemoveAtExit {
    ~RemoveAtExit() {
        std::error_code ec;
        std::filesystem::remove(phraseFile(), ec);
    }
} removeAtExit;

struct Run {
    int status = 0;
    std::string out;
};

// Runs the tool as `pirrowick-envelope <command> --passphrase-file <file>` with `input` on its
// standard input.
Run runTool(const char* command, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* const oldIn = std::cin.rdbuf(in.rdbuf());
    std::streambuf* const oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const oldErr = std::cerr.rdbuf(err.rdbuf());
    std::cin.clear();
    std::cout.clear();
    std::string program = "pirrowick-envelope";
    std::string verb = command;
    std::string option = "--passphrase-file";
    std::string file = phraseFile().string();
    char* argv[] = {program.data(), verb.data(), option.data(), file.data(), nullptr};
    Run run;
    run.status = pirrowickEnvelopeMain(4, argv);
    std::cin.rdbuf(oldIn);
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    std::cin.clear();
    std::cout.clear();
    run.out = out.str();
    require(run.status == 0 || run.status == 1, "the tool ends with status 0 or 1 (2 is for usage only)");
    require(run.status == 0 || err.str().rfind("pirrowick-envelope: ", 0) == 0, "a failure says why");
    return run;
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::uint8_t mode = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // The pass phrase file: the real one, or the input's text up to the first "\x00".
    std::string phrase(pirrowick::fuzz::kPassPhrase);
    if ((mode & 8) != 0) {
        const std::size_t cut = rest.find('\0');
        phrase = std::string(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    } else if ((mode & 16) != 0) {
        phrase = "{\"cipherPassPhrase\": \"" + phrase + "\", \"walletAppSecret\": \"x\"}\n";
    }
    {
        std::ofstream out(phraseFile(), std::ios::binary | std::ios::trunc);
        out << phrase;
    }
    const std::string input(rest);
    static constexpr const char* kCommands[] = {"encrypt", "decrypt", "wrap", "unwrap"};
    const Run run = runTool(kCommands[mode % 4], input);
    if (run.status != 0) {
        return 0;
    }
    const std::string record(trim(input));
    switch (mode % 4) {
    case 0: {
        const Run back = runTool("decrypt", run.out);
        require(back.status == 0 && back.out == pirrowick::engine::Utf8::sanitize(input), "encrypt then decrypt");
        break;
    }
    case 2: {
        const Run back = runTool("unwrap", run.out);
        require(back.status == 0 && back.out == pirrowick::engine::Utf8::sanitize(record), "wrap then unwrap");
        break;
    }
    default:
        break;
    }
    return 0;
}
