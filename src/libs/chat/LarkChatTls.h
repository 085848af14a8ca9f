#pragma once
#include <gloox/tlsbase.h>
#include <gnutls/gnutls.h>

#include <string>

namespace qm {

// The chat stream's TLS on GnuTLS, in place of gloox's own: that one builds fresh
// credentials (with the whole system trust list) on every clean-up and never frees
// the last, about 3.5 MB lost on every session end. Here the session and its
// credentials live from the handshake to the clean-up (a disconnect, or the client's
// end), and the trust is the given CA file alone (the system's list when none is
// given). Handed to a gloox client with setEncryptionImpl, which owns it.
class LarkChatTls : public gloox::TLSBase {
public:
    LarkChatTls(gloox::TLSHandler* handler, const std::string& server, std::string caFile);
    ~LarkChatTls() override;
    LarkChatTls(const LarkChatTls&) = delete;
    LarkChatTls& operator=(const LarkChatTls&) = delete;

    bool init(const std::string& clientKey, const std::string& clientCerts, const gloox::StringList& cacerts) override;
    bool encrypt(const std::string& data) override;
    int decrypt(const std::string& data) override;
    bool handshake() override;
    void cleanup() override;
    void setCACerts(const gloox::StringList&) override {}
    void setClientCert(const std::string&, const std::string&) override {}

private:
    bool open();
    void release();
    void checkPeer();
    // Around each GnuTLS call: a failed send inside it (through push) ends the connection,
    // which cleans this up; the session then goes once the call has returned. leave()
    // answers whether the session is still there.
    void enter();
    bool leave();
    static ssize_t push(gnutls_transport_ptr_t self, const void* data, size_t size);
    static ssize_t pull(gnutls_transport_ptr_t self, void* to, size_t size);

    std::string caFile_;
    gnutls_session_t session_ = nullptr;
    gnutls_certificate_credentials_t credentials_ = nullptr;
    std::string incoming_;  // what the server sent that GnuTLS has not read yet
    int inside_ = 0;
    bool releaseAfter_ = false;
};

}  // namespace qm
