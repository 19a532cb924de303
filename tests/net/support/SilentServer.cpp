/*
 * Opens a loopback listening socket and, when asked to close after the request, runs one thread
 * that takes connections in turn, finishes the TLS handshake, reads the request head and hangs up.
 * In the other mode no thread starts, and connections simply stay in the kernel's queue. A pipe
 * carries the stop signal: the destructor writes a byte, the thread's `poll` wakes and the loop
 * ends, and the descriptors are closed only after the join.
 */
#include "support/SilentServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace pirrowick::testing {

SilentServer::SilentServer(Behaviour behaviour)
    : m_behaviour(behaviour), m_certificate(std::make_unique<TestCertificate>()) {
    m_listenFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (m_listenFd < 0 || bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(m_listenFd, 64) != 0 || getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        throw std::runtime_error("silent server: cannot listen on a loopback port");
    }
    m_port = ntohs(addr.sin_port);
    if (m_behaviour == Behaviour::ClosesAfterRequest) {
        // The pipe must exist before the thread starts, because `serve` polls its read end from
        // the first round.
        if (pipe(m_wakeFds) != 0) {
            throw std::runtime_error("silent server: pipe failed");
        }
        m_thread = std::thread([this] { serve(); });
    }
}

SilentServer::~SilentServer() {
    if (m_thread.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const auto n = write(m_wakeFds[1], &stop, 1);
        m_thread.join();
    }
    // Entries still at -1 are skipped; that is the case for both pipe ends when no thread was
    // started.
    for (int fd : {m_listenFd, m_wakeFds[0], m_wakeFds[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

std::string SilentServer::baseUrl() const { return "https://127.0.0.1:" + std::to_string(m_port) + "/"; }

void SilentServer::serve() {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx, m_certificate->certificate());
    SSL_CTX_use_PrivateKey(ctx, m_certificate->key());
    for (;;) {
        // Waits without a time limit for a connection or the stop byte. The stop byte is checked
        // first, so it wins over connections still queued.
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0) {
            break;
        }
        const int fd = accept(m_listenFd, nullptr, nullptr);
        if (fd < 0) {
            continue;
        }
        // A stuck client must not hold the server for long.
        timeval tv{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        SSL* ssl = SSL_new(ctx);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) {
            std::string head;
            char buffer[4096];
            // The whole head is searched after each read, since the blank line may be split, with
            // "\r\n" ending one read and "\r\n" starting the next.
            while (head.find("\r\n\r\n") == std::string::npos) {
                const int n = SSL_read(ssl, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                head.append(buffer, static_cast<size_t>(n));
            }
            ++m_dropped;
        }
        // Close without a TLS close_notify and without an answer.
        SSL_free(ssl);
        close(fd);
    }
    SSL_CTX_free(ctx);
}

} // namespace pirrowick::testing
