#pragma once

#include <filesystem>

#include <openssl/types.h>

namespace pirrowick::testing {

/// A certificate and key made for one test run: EC P-256, self-signed, valid for 127.0.0.1 and
/// localhost for 30 days. Its PEM files sit in a private temporary folder that goes with the object;
/// give `certificateFile()` to a client as its CA file to trust exactly this server.
class TestCertificate {
public:
    TestCertificate();
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    X509* certificate() const { return m_cert; }
    EVP_PKEY* key() const { return m_key; }
    const std::filesystem::path& certificateFile() const { return m_certFile; }
    const std::filesystem::path& keyFile() const { return m_keyFile; }

private:
    X509* m_cert = nullptr;
    EVP_PKEY* m_key = nullptr;
    std::filesystem::path m_dir;
    std::filesystem::path m_certFile;
    std::filesystem::path m_keyFile;
};

} // namespace pirrowick::testing
