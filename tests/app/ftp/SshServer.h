// SshServer: OpenSSH's sshd for tests, serving SFTP on a free port of
// 127.0.0.1 with a host key of its own. It needs root: sshd checks
// passwords against the system's accounts, so the test user
// "velloran-sftp" is made when missing and given a new random password for
// the server's life (one server at a time takes the account; the password
// is locked again when it stops).
#pragma once

#include "tests/support/PeerProcess.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>

namespace velloran::test {

class SshServer {
public:
    // Why the server cannot run here; empty when it can.
    static std::string MissingReason();
    // Starts the server; throws std::runtime_error when it does not come up.
    static std::unique_ptr<SshServer> Start();

    ~SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    // "sftp://127.0.0.1:port", the server field of a site.
    std::string Server() const { return "sftp://127.0.0.1:" + std::to_string(m_port); }
    // "sftp://user:password@127.0.0.1:port/folder/", as velloran-cli takes it.
    std::string Url() const;
    const std::string& User() const { return m_user; }
    const std::string& Password() const { return m_password; }
    // The fingerprint of the host key, as ssh-keygen -l shows it.
    const std::string& HostKey() const { return m_hostKey; }
    // The host's line for known_hosts: "[127.0.0.1]:port ssh-ed25519 ...".
    std::string KnownHostsLine() const;
    // A home folder whose .ssh holds a key the server takes for the user.
    std::string KeyHome() const { return m_dir / "home"; }
    // The folder tests work in: the same path on the server and here.
    const std::string& Folder() const { return m_folder; }

    // Restarts the server with a new host key, as a reinstalled server would.
    void ChangeHostKey();
    // Ends the server at once, with the sessions it serves.
    void Kill();

private:
    SshServer();
    void MakeKeys();
    void Launch();

    TempDir m_dir{"sshd"};
    int m_lock = -1;
    std::unique_ptr<PeerProcess> m_process;
    int m_port = 0;
    std::string m_user = "velloran-sftp";
    std::string m_password;
    std::string m_hostKey;
    std::string m_folder;
};

}  // namespace velloran::test
