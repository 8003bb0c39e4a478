// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/SimService.h"
#include "cloud/TestCertificateAuthority.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qoru::sim {

/// The cloud services on 127.0.0.1 over TLS with a throwaway certificate authority: the sign-in service,
/// the account API, the user service, the product API (backups and the firmware catalogue) and the
/// analytics service, each a SimService on its own port. By default they behave as the real ones do for
/// one account:
///  - sign-in: GET /login redirects (302) to the redirect_uri with a fresh code and the given state, both
///    form-encoded;
///    POST /oauth2/token (form body) exchanges a code once, or a refresh token, for tokens (a code asked
///    for with an S256 code_challenge needs the matching code_verifier); GET
///    /oauth2/userInfo (access token) gives the profile; GET /logout ends the session's tokens.
///  - account API: GET /tokens/validate (ID token) gives {"data":{"id": account id}}.
///  - user service: POST /request-user-deletion (ID token) accepts the deletion.
///  - product API: POST /vael-backup/save (204), POST /vael-backup/list (pages newest first, paged by
///    "next-timestamp"), GET and DELETE /vael-backup/backup/<user id>/<timestamp>, all with the ID
///    token; POST /vael/firmware/mobile (no sign-in) gives the range set for the family.
///  - analytics: POST /v1/track, /v1/identify, /v1/screen, /v1/alias with the Basic credentials.
/// Scripts on each service (SimService::script) override these replies. Thread-safe.
class SimCloud {
public:
    /// One stored cloud backup.
    struct Backup {
        std::uint64_t timestamp = 0;
        std::string userId;
        std::string title;
        std::string productFamily;
        std::string data;
    };

    SimCloud();
    ~SimCloud();
    SimCloud(const SimCloud&) = delete;
    SimCloud& operator=(const SimCloud&) = delete;

    const TestCertificateAuthority& certificates() const { return certificates_; }
    const std::string& caFile() const { return certificates_.caFile(); }

    SimService& signIn() { return *signIn_; }
    SimService& accountApi() { return *accountApi_; }
    SimService& userService() { return *userService_; }
    SimService& productApi() { return *productApi_; }
    SimService& analytics() { return *analytics_; }

    /// The client id the sign-in service accepts ("" accepts any, the default).
    void setClientId(std::string clientId);
    /// The user-info reply body (a JSON text); the default is a complete invented profile.
    void setUserInfo(std::string json);
    /// The account id of the token-validation reply and the user id backups are kept under.
    void setAccountId(std::string accountId);
    std::string accountId() const;
    /// "expires_in" of token replies, seconds (default 3600).
    void setTokenLifetime(std::int64_t seconds);
    /// A code the token endpoint accepts once, as if the user had signed in in the browser.
    std::string issueCode();
    /// Text appended to every code issued from now on (default none): a service may put characters into
    /// its codes that a URI reserves, such as "a/b+c=d".
    void setCodeSuffix(std::string suffix);
    /// With `token`, GET /login redirects with an access token that the service honours (and
    /// "token_type=bearer") in place of the code, as a service answering a request for a token would.
    void setLoginRedirectsWithToken(bool token);
    /// Whether a refresh token is currently honoured.
    bool refreshTokenValid(const std::string& refreshToken) const;
    /// How many account deletions were accepted.
    int deletionRequests() const;
    /// Whether some token handed out is still honoured (sign-out and account deletion end them all).
    bool sessionOpen() const;

    /// Backups per list page (default 10).
    void setBackupPageSize(std::size_t size);
    void addBackup(Backup backup);
    std::vector<Backup> backups() const;
    /// The firmware range the catalogue gives for a product family; other families get 404.
    void setFirmwareRange(std::string productFamily, std::string minimum, std::string maximum);

    /// The credentials analytics requests must carry after "Basic " ("" accepts any, the default).
    void setAnalyticsCredentials(std::string credentials);

private:
    struct State;

    TestCertificateAuthority certificates_;
    std::shared_ptr<State> state_;
    // Declared last so they stop first: no handler runs once the state goes.
    std::unique_ptr<SimService> signIn_;
    std::unique_ptr<SimService> accountApi_;
    std::unique_ptr<SimService> userService_;
    std::unique_ptr<SimService> productApi_;
    std::unique_ptr<SimService> analytics_;
};

} // namespace qoru::sim
