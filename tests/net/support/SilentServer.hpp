#pragma once

// Loopback servers that misbehave below HTTP, for connection-failure tests:
//
//     SilentServer never(SilentServer::Behaviour::NeverAnswers);      // time-outs
//     SilentServer closer(SilentServer::Behaviour::ClosesAfterRequest); // connection lost
//     ... send to never.baseUrl() + "api/x" ...
//
// `NeverAnswers` listens and never accepts: connections wait in the queue, the TLS handshake never
// completes and the client runs into its time-out. `ClosesAfterRequest` completes the TLS handshake,
// reads the request head and closes the connection without answering. Both bind port 0 on 127.0.0.1.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "support/TestCertificate.hpp"

namespace pirrowick::testing {

class SilentServer {
public:
    enum class Behaviour { NeverAnswers, ClosesAfterRequest };

    explicit SilentServer(Behaviour behaviour);
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return m_port; }
    std::string baseUrl() const;
    /// The certificate a client must trust (ClosesAfterRequest).
    const TestCertificate& certificate() const { return *m_certificate; }
    /// Requests read and dropped so far (ClosesAfterRequest).
    int requestsDropped() const { return m_dropped.load(); }

private:
    void serve();

    Behaviour m_behaviour;
    std::unique_ptr<TestCertificate> m_certificate;
    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    int m_port = 0;
    std::atomic<int> m_dropped{0};
    std::thread m_thread;
};

} // namespace pirrowick::testing
