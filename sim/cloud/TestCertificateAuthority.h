// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::sim {

/// A throwaway certificate authority made when constructed: an EC P-256 CA certificate and a server
/// certificate it signed for 127.0.0.1 and localhost (subject alternative names), valid from one hour
/// ago for one day. The PEM files live in a fresh private directory under $TMPDIR (or /tmp) that the
/// destructor removes. Throws std::runtime_error naming the OpenSSL step that failed.
class TestCertificateAuthority {
public:
    TestCertificateAuthority();
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    /// The CA certificate, the file a client trusts.
    const std::string& caFile() const { return caFile_; }
    /// The server's certificate followed by the CA's (a chain file).
    const std::string& serverChainFile() const { return serverChainFile_; }
    /// The server's private key.
    const std::string& serverKeyFile() const { return serverKeyFile_; }
    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
    std::string caFile_;
    std::string serverChainFile_;
    std::string serverKeyFile_;
};

} // namespace qoru::sim
