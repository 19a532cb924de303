// pirrowick-server: the reference back-end for local play and the integration tests.
#include "backend/Secrets.hpp"
#include "platform/Log.hpp"
#include "server/BackendServer.hpp"
#include "server/DevelopmentProviderToken.hpp"
#include "server/ServerSettings.hpp"

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using pirrowick::Secrets;
using namespace pirrowick::server;

// `--make-dev-token PROVIDER ID EMAIL --secrets FILE`: prints a development provider token.
int makeDevToken(const std::vector<std::string>& args) {
    std::string secrets;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Takes the next argument as the file name and skips it. A trailing `--secrets` without a
        // value falls through to the positional list, and the empty file name then leads to the
        // usage text.
        if (args[i] == "--secrets" && i + 1 < args.size()) {
            secrets = args[++i];
        } else if (args[i] != "--make-dev-token") {
            rest.push_back(args[i]);
        }
    }
    if (secrets.empty() || rest.size() != 3 || (rest[0] != "google" && rest[0] != "facebook")) {
        std::cerr
            << "usage: pirrowick-server --make-dev-token google|facebook ACCOUNT_ID EMAIL --secrets FILE\n"
               "       (an empty EMAIL makes a token without an email address)\n";
        return 2;
    }
    const Secrets s = Secrets::load(secrets);
    const DevelopmentProviderToken tokens(DevelopmentProviderToken::keyFromPassPhrase(s.cipherPassPhrase));
    // An empty EMAIL still counts as the third positional argument, but becomes an absent address
    // in the identity.
    ProviderIdentity id{rest[0], rest[1], rest[2].empty() ? std::nullopt : std::optional(rest[2]),
                        std::nullopt, std::nullopt};
    std::cout << tokens.make(id) << "\n";
    return 0;
}

} // namespace

// Exit codes: 0 after help, a printed token or a normal stop, 2 for bad arguments, 1 for any other
// standard exception.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // Scanned before the settings are parsed, so these two modes work without valid server
        // arguments. The first one found wins.
        for (const std::string& a : args) {
            if (a == "--help" || a == "-h") {
                std::cout << ServerSettings::helpText();
                return 0;
            }
            if (a == "--make-dev-token") {
                return makeDevToken(args);
            }
        }
        ServerSettings settings;
        // The inner try covers argument parsing alone, so that a bad argument gives 2 and a later
        // failure 1.
        try {
            settings = ServerSettings::fromArguments(args);
        } catch (const std::invalid_argument& e) {
            std::cerr << "pirrowick-server: " << e.what() << "\n";
            return 2;
        }
        const Secrets secrets = Secrets::load(settings.secretsFile);
        pirrowick::engine::Log::setConsoleThreshold(pirrowick::engine::LogLevel::Debug);

        // SIGINT and SIGTERM are taken by one thread, which stops the server; the others never see them.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        // Must run before any thread is created, since new threads inherit the signal mask. A
        // thread without it could receive the signal and end the process by the default action.
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        BackendServer server(settings, secrets.cipherPassPhrase);
        server.start();
        std::thread waiter([&server, stopSignals] {
            int signal = 0;
            // Sleeps until one of the blocked signals is pending, then takes it. The stop request
            // thus runs in an ordinary thread, free of the limits on signal handlers.
            sigwait(&stopSignals, &signal);
            pirrowick::engine::Log::debug("pirrowick-server stopping");
            server.requestStop();
        });
        server.waitUntilStopped();
        // The waiter holds a reference to `server`, so it has to finish before `server` is
        // destroyed.
        waiter.join();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "pirrowick-server: " << e.what() << "\n";
        return 1;
    }
}
