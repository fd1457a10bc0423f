// Real FTP servers for tests: pyftpdlib (MLSD, MFMT; optionally LIST only or
// with a hostile root listing) and vsftpd (LIST only, MDTM sets times), each
// started on a free port of 127.0.0.1 in a folder of its own and stopped,
// with everything it wrote, when the object goes away.
#pragma once

#include "tests/app/ftp/TestCertificate.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TempDir.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velloran::test {

enum class FtpServerKind { Pyftpdlib, Vsftpd };
// Plain FTP, TLS after AUTH TLS (ftpes://) or TLS from the first byte (ftps://).
enum class FtpTls { None, Explicit, Implicit };

struct FtpServerOptions {
    bool writable = true;   // uploads, deletes and new folders allowed
    bool listable = true;   // folder listings allowed
    bool offerMlsd = true;  // pyftpdlib only: false offers LIST alone
    bool offerMdtm = true;  // pyftpdlib only: false hides files' exact times
    bool hostile = false;   // pyftpdlib only: the root lists names that try to leave it
    bool traps = false;     // pyftpdlib only: entering "locked" is refused, "vanish" hangs up
    // pyftpdlib only: uploads received at this many bytes a second at most
    // (0: no limit), an upload's data connection dropped after this many
    // bytes (0: never), a rename onto an existing file refused.
    int64_t uploadLimit = 0;
    int64_t cutUploadsAfter = 0;
    bool renameOver = true;
    // pyftpdlib only: a folder (relative) the user may list but not write in.
    std::string readOnlyFolder = {};
    // Control connections at once from one address (0: no limit); more are
    // turned away with a 421 greeting.
    int maxSessions = 0;
    // vsftpd only: TLS required for the login and every transfer, with a
    // certificate of a CA of the server's own.
    FtpTls tls = FtpTls::None;
};

class FtpServer {
public:
    // Why the server cannot run here (its program or module is missing);
    // empty when it can.
    static std::string MissingReason(FtpServerKind kind);
    // The first reason of either server; empty when both can run.
    static std::string MissingReasonOfEither();
    // Starts the server; throws std::runtime_error when it does not come up.
    static std::unique_ptr<FtpServer> Start(FtpServerKind kind, const FtpServerOptions& options = {});

    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    const char* Name() const;
    // "127.0.0.1:port", and the server field of a site: the same, with
    // "ftpes://" or "ftps://" in front for a TLS server.
    std::string Address() const;
    std::string Server() const { return m_scheme == "ftp://" ? Address() : m_scheme + Address(); }
    int Port() const { return m_port; }
    // "ftp://user:password@127.0.0.1:port/folder/", as velloran-cli takes it.
    std::string Url() const { return m_scheme + m_user + ":" + m_password + "@" + Address() + m_serverFolder; }
    // The TLS server's certificate; nullptr for plain FTP.
    const TestCertificate* Certificate() const { return m_certificate.get(); }
    const std::string& User() const { return m_user; }
    const std::string& Password() const { return m_password; }
    // The folder tests work in, as the server names it ("/" or "/pub/"), and
    // the same folder on the local disk.
    const std::string& ServerFolder() const { return m_serverFolder; }
    const std::string& LocalFolder() const { return m_localFolder; }
    // Local path of a path relative to the work folder.
    std::string Local(const std::string& relative) const { return m_localFolder + relative; }
    // Server path of a path relative to the work folder.
    std::string Remote(const std::string& relative) const { return m_serverFolder + relative; }

    // Content made on the server's disk, owned by the user the server writes as.
    void MakeFile(const std::string& relative, const std::string& contents, int64_t rawTime = 0) const;
    void MakeDir(const std::string& relative) const;
    void MakeSparseFile(const std::string& relative, int64_t size) const;

    // Ends the server at once, as a crash would (SIGKILL).
    void Kill();

    // The server's log: what it accepted and, for vsftpd, every command.
    std::string Log() const;
    // Control connections the server has accepted so far (from its log).
    int Connections() const;

private:
    explicit FtpServer(FtpServerKind kind);
    void StartPyftpd(const FtpServerOptions& options);
    void StartVsftpd(const FtpServerOptions& options);
    // The vsftpd settings that require TLS with a new certificate.
    std::string TlsSettings(FtpTls tls);
    // Starts argv as a process group of its own; stdout to `out` when >= 0.
    void Launch(const std::vector<std::string>& argv, int out);
    void Stop();
    void Own(const std::string& path) const;

    FtpServerKind m_kind;
    TempDir m_dir;
    std::unique_ptr<PeerProcess> m_process;
    int m_port = 0;
    std::string m_user;
    std::string m_password;
    std::string m_serverFolder;
    std::string m_localFolder;
    std::string m_log;
    std::string m_scheme = "ftp://";
    std::unique_ptr<TestCertificate> m_certificate;
    uid_t m_owner = static_cast<uid_t>(-1);
    gid_t m_group = static_cast<gid_t>(-1);
};

}  // namespace velloran::test
