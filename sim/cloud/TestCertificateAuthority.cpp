// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/TestCertificateAuthority.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qoru::sim {

namespace {

// Builds a small certificate hierarchy with OpenSSL and leaves it on disk as PEM files. The
// constructor makes the directory, then a CA key with a self-signed certificate, then a server key
// whose certificate the CA key signs, and finally writes the files. Failed steps go through check,
// which throws, while the unique_ptr aliases free keys, certificates and streams on the way out.
// The CA's private key stays in memory and is gone when the constructor ends, so nothing more can
// be signed under this CA afterwards.
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct X509Free {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct FileClose {
    void operator()(FILE* file) const { std::fclose(file); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Cert = std::unique_ptr<X509, X509Free>;
using File = std::unique_ptr<FILE, FileClose>;

// The step name becomes part of the message: a false result for "fopen" throws
// "TestCertificateAuthority: fopen failed".
void check(bool ok, const char* step)
{
    if (!ok) {
        throw std::runtime_error(std::string("TestCertificateAuthority: ") + step + " failed");
    }
}

Pkey make_key()
{
    Pkey key(EVP_EC_gen("P-256"));
    check(key != nullptr, "EVP_EC_gen");
    return key;
}

// The context names the certificates that key identifiers are computed from: "hash" reads the
// subject's public key, and "keyid:always" reads the issuer's subject key identifier. The public
// key must therefore be set before this call, and the issuer must already carry its identifier.
void add_extension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "X509V3_EXT_conf_nid");
    const int added = X509_add_ext(cert, extension, -1);
    // X509_add_ext stores a copy, so the original is freed here, before the check, and does not
    // leak when adding fails.
    X509_EXTENSION_free(extension);
    check(added == 1, "X509_add_ext");
}

// A certificate for `key` named `commonName`, signed by `issuerKey` under `issuer` (itself when null).
Cert make_certificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey)
{
    Cert cert(X509_new());
    check(cert != nullptr, "X509_new");
    // X.509 versions are encoded from zero, so 2 means version 3, the one that allows extensions.
    check(X509_set_version(cert.get(), 2) == 1, "X509_set_version");
    check(ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial) == 1, "ASN1_INTEGER_set");
    // Offsets are in seconds from now. The earlier start keeps a client whose clock runs slightly
    // behind from seeing a certificate that is not yet valid.
    check(X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) != nullptr, "notBefore");
    check(X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600) != nullptr, "notAfter");
    check(X509_set_pubkey(cert.get(), key) == 1, "X509_set_pubkey");
    X509_NAME* name = X509_get_subject_name(cert.get());
    check(X509_NAME_add_entry_by_txt(
              name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0)
            == 1,
        "X509_NAME_add_entry_by_txt");
    // A self-signed certificate takes its issuer name from its own subject, so the subject must be
    // filled in before this point.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    check(X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) == 1, "X509_set_issuer_name");
    if (issuer == nullptr) {
        add_extension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        add_extension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        add_extension(cert.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        add_extension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        add_extension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        add_extension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        // Clients match an address against an IP entry and a host name against a DNS entry, so
        // both forms are listed.
        add_extension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        add_extension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    }
    // The signature covers all fields and extensions set above, so signing comes last. X509_sign
    // returns the signature's length, hence the test for more than zero.
    check(X509_sign(cert.get(), issuerKey, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

File open_for_writing(const std::string& path)
{
    File file(std::fopen(path.c_str(), "wb"));
    check(file != nullptr, "fopen");
    return file;
}

} // namespace

TestCertificateAuthority::TestCertificateAuthority()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vael-test-ca-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
    // buffer rather than the string itself.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    check(mkdtemp(buffer.data()) != nullptr, "mkdtemp");
    directory_ = buffer.data();
    caFile_ = directory_ + "/ca.pem";
    serverChainFile_ = directory_ + "/server-chain.pem";
    serverKeyFile_ = directory_ + "/server-key.pem";

    // The destructor does not run for an object whose constructor throws, so the directory has to
    // be removed here before rethrowing.
    try {
        const Pkey caKey = make_key();
        const Cert ca = make_certificate(caKey.get(), "Vael throwaway test CA", 1, nullptr, caKey.get());
        const Pkey serverKey = make_key();
        const Cert server = make_certificate(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get());

        // The temporary stream is closed at the end of this statement.
        check(PEM_write_X509(open_for_writing(caFile_).get(), ca.get()) == 1, "PEM_write_X509 (CA)");
        {
            // The server's own certificate goes first because TLS expects the chain to start with
            // it.
            const File chain = open_for_writing(serverChainFile_);
            check(PEM_write_X509(chain.get(), server.get()) == 1, "PEM_write_X509 (server)");
            check(PEM_write_X509(chain.get(), ca.get()) == 1, "PEM_write_X509 (chain)");
        }
        check(PEM_write_PrivateKey(open_for_writing(serverKeyFile_).get(), serverKey.get(), nullptr, nullptr,
                  0, nullptr, nullptr)
                == 1,
            "PEM_write_PrivateKey");
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
        throw;
    }
}

TestCertificateAuthority::~TestCertificateAuthority()
{
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

} // namespace qoru::sim
