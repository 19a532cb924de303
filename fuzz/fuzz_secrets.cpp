// Secrets::load: the secrets file read at start-up by the game, the back-end and the envelope tool.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "backend/Secrets.hpp"
#include "support/FuzzSupport.hpp"

using pirrowick::Secrets;
using pirrowick::SecretsError;
using pirrowick::fuzz::require;

namespace {

// The first call creates the file, with mkstemp filling in the name in place; later calls return
// the same path, so each input overwrites one file instead of leaving a new one behind.
const std::filesystem::path& secretsFile() {
    static const std::filesystem::path file = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pirrowick-fuzz-secrets-XXXXXX").string();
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
        std::filesystem::remove(secretsFile(), ec);
    }
} removeAtExit;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pirrowick::fuzz::silenceLog();
    {
        // The enclosing block closes the stream, and so flushes it, before load opens the file.
        // Truncating keeps the tail of a longer earlier input out of this one.
        std::ofstream out(secretsFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Sets the mode to 0600 for each input, so load meets the same permissions every time.
    std::filesystem::permissions(secretsFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    try {
        const Secrets secrets = Secrets::load(secretsFile());
        // Load has two accepted outcomes: a pass phrase that isValidPassPhrase agrees with, or a
        // SecretsError with the expected prefix.
        require(Secrets::isValidPassPhrase(secrets.cipherPassPhrase), "a loaded pass phrase is valid");
    } catch (const SecretsError& e) {
        const std::string what = e.what();
        require(what.rfind("secrets file ", 0) == 0, "the error names the file");
    }
    return 0;
}
