/*
 * Runs the start-up shell script as a real subprocess in a throwaway build tree and judges it by
 * its exit code, its output and the files it leaves. The fixture links the built server into that
 * tree and passes port and secrets file through the environment. On success the script returns
 * while the server keeps running, so the test takes the pid from the output and must stop that
 * process itself.
 */
#include "ServerTestPaths.hpp"
#include "backend/Secrets.hpp"
#include "platform/net/HttpClient.hpp"
#include "server/Envelope.hpp"
#include "support/Pump.hpp"
#include "support/Subprocess.hpp"

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pirrowick::testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// text search.
std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits for a process that is not our child to end (pidfd: no polling, no sleep); false after 10 s.
bool waitForExit(pid_t pid) {
    // waitpid works only for a process's own children, and the server was started by the script.
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        // ESRCH means the process is already gone, which counts as ended; any other error does
        // not.
        return errno == ESRCH;
    }
    pollfd p{fd, POLLIN, 0};
    // A pidfd becomes readable when its process ends. A timeout gives 0 and an error -1, so only 1
    // is success.
    const int ready = poll(&p, 1, 10'000);
    close(fd);
    return ready == 1;
}

class StartServerScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pirrowick-start-server-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        buildDir = dir / "build";
        fs::create_directories(buildDir / "server");
        // The script expects the executable at this place in the build tree. When the tree is
        // removed, only the link goes, not the program.
        fs::create_symlink(kServerExecutable, buildDir / "server" / "pirrowick-server");
        // Only the path is chosen here; the file is left for the script to make.
        secrets = dir / "secrets.json";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // With port 0 the server picks a free port, which the test then reads from the "port" file.
    ProcessResult start(int port) {
        return runProcess(
            {"/bin/bash", kStartServerScript, buildDir.string()}, "",
            {"PIRROWICK_SERVER_PORT=" + std::to_string(port), "PIRROWICK_SECRETS_FILE=" + secrets.string()});
    }

    fs::path dir;
    fs::path buildDir;
    fs::path secrets;
};

TEST_F(StartServerScriptTest, OnAFreshTreeItMakesWhatItNeedsStartsTheServerAndPrintsItsPid) {
    const ProcessResult r = start(0);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const pid_t pid = std::stoi(r.out);
    // A pid of 0 or below would make the later kill signal a whole group of processes.
    ASSERT_GT(pid, 0);

    const fs::path data = buildDir / "server-data";
    EXPECT_TRUE(fs::exists(data / "cert.pem"));
    // The mask keeps just the group and other bits; none may be set, so the private key is open to
    // its owner alone.
    EXPECT_EQ(fs::status(data / "key.pem").permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    EXPECT_TRUE(fs::exists(secrets)) << "the secrets file is made on first use";
    const std::string port = readFile(data / "port").substr(0, readFile(data / "port").find('\n'));
    const std::string env = readFile(data / "play.env");
    EXPECT_NE(env.find("export PIRROWICK_DEVELOPMENT=1\n"), std::string::npos) << env;
    EXPECT_NE(env.find("export PIRROWICK_SERVER_URL_DEVELOPMENT=https://127.0.0.1:" + port + "/\n"),
              std::string::npos);
    // The script writes the resolved path, so the expected one is resolved too, in case the
    // temporary directory is reached through a link.
    EXPECT_NE(env.find("export PIRROWICK_CA_FILE=" + fs::canonical(data / "cert.pem").string() + "\n"),
              std::string::npos);

    // The game's client reaches it over HTTPS with that certificate and the shared pass phrase.
    std::optional<engine::HttpResponse> got;
    {
        engine::HttpClient client({.caFile = data / "cert.pem"});
        engine::HttpRequest request;
        request.url =
            "https://127.0.0.1:" + port + "/api/ServerStatus/status?gameId=qelvaro&gameSettingsVersion=-1";
        client.send(request, [&](engine::HttpResponse a) { got = std::move(a); });
        ASSERT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
    } // the client closes its connection, so the server need not wait for it to idle out
    // The pass phrase comes from the file the script made, so a record that opens proves that the
    // server uses the same one.
    const server::Envelope envelope(Secrets::load(secrets).cipherPassPhrase);
    const auto record = envelope.open(got->body);
    ASSERT_TRUE(record.has_value()) << got->error << got->body;
    EXPECT_NE(record->find("\"Succeeded\":true"), std::string::npos);
    EXPECT_NE(record->find("\"gameSettings\":{"), std::string::npos);

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_TRUE(waitForExit(pid));
    // This line in the log shows that the server handled the signal and was not simply cut off.
    EXPECT_NE(readFile(data / "server.log").find("pirrowick-server stopping"), std::string::npos);
}

TEST_F(StartServerScriptTest, ABusyPortFailsWithTheServersReason) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(fd, 1), 0);
    // Binding to port 0 let the system choose, so the number has to be read back.
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const int port = ntohs(addr.sin_port);
    const ProcessResult r = start(port);
    // The socket must stay open until the script has returned, or the port would be free again.
    close(fd);
    EXPECT_EQ(r.exitCode, 1);
    // No pid is printed on failure, so a caller that captures the output gets nothing to mistake
    // for one.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("start-server: the server stopped at start-up"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos) << r.err;
}

TEST_F(StartServerScriptTest, WithoutABuiltServerItSaysSo) {
    fs::remove(buildDir / "server" / "pirrowick-server");
    const ProcessResult r = start(0);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("pirrowick-server is missing: build first"), std::string::npos) << r.err;
}

} // namespace
} // namespace pirrowick::testing
