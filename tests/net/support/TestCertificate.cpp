/*
 * Builds a self-signed certificate in memory and writes it and its key as PEM files into a fresh
 * temporary folder. The object owns the OpenSSL handles and the folder, and the destructor
 * releases them. Names, key and extensions must be set before signing, because the signature
 * covers them.
 */
#include "support/TestCertificate.hpp"

#include <cstdio>
#include <cstdlib>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <string>

namespace pirrowick::testing {
namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what + " failed");
    }
}

// The certificate is passed as both issuer and subject because it signs itself. The "hash" key
// identifier is computed from its public key, so the key must be set beforehand. `X509_add_ext`
// stores a copy, which is why the extension is freed here.
void addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

} // namespace

TestCertificate::TestCertificate() {
    m_key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    check(m_key != nullptr, "key generation");

    m_cert = X509_new();
    check(m_cert != nullptr, "X509_new");
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(m_cert, 2);
    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // With the top bit clear, DER needs no extra zero byte in front, so the serial fits in 16
    // bytes.
    serial[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(m_cert));
    BN_free(bn);
    // Starting an hour in the past lets a slightly slow clock accept the certificate.
    X509_gmtime_adj(X509_getm_notBefore(m_cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(m_cert), 30L * 24 * 3600);
    X509_set_pubkey(m_cert, m_key);
    X509_NAME* name = X509_get_subject_name(m_cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(m_cert, name);
    addExtension(m_cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(m_cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(m_cert, NID_subject_key_identifier, "hash");
    addExtension(m_cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    check(X509_sign(m_cert, m_key, EVP_sha256()) > 0, "signing");

    // `mkdtemp` replaces the X's in place, so the string must be writable and holds the real path
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "pirrowick-cert-XXXXXX").string();
    check(mkdtemp(pattern.data()) != nullptr, "temporary folder");
    m_dir = pattern;
    m_certFile = m_dir / "cert.pem";
    m_keyFile = m_dir / "key.pem";
    FILE* f = std::fopen(m_certFile.c_str(), "wb");
    check(f != nullptr && PEM_write_X509(f, m_cert) == 1, "writing the certificate");
    std::fclose(f);
    f = std::fopen(m_keyFile.c_str(), "wb");
    check(f != nullptr && PEM_write_PrivateKey(f, m_key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "writing the key");
    std::fclose(f);
}

TestCertificate::~TestCertificate() {
    X509_free(m_cert);
    EVP_PKEY_free(m_key);
    std::error_code ec;
    // The overload with an error code reports a failed removal without throwing from the
    // destructor.
    std::filesystem::remove_all(m_dir, ec);
}

} // namespace pirrowick::testing
