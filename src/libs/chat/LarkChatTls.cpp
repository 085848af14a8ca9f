/*
 * Runs a GnuTLS client session in memory: ciphertext from the server queues in incoming_, and what
 * GnuTLS wants to send goes out through the handler. decrypt() drives both phases, first
 * continuing the handshake, then handing out plaintext until the queue yields no more. The handler
 * may call cleanup() while GnuTLS is still on the stack, so handshakes, sends and receives run
 * between enter() and leave(), and the release waits for the outermost leave().
 */
#include "libs/chat/LarkChatTls.h"

#include <gloox/tlshandler.h>
#include <gnutls/x509.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/Log.h"

namespace qm {

LarkChatTls::LarkChatTls(gloox::TLSHandler* handler, const std::string& server, std::string caFile)
    : TLSBase(handler, server), caFile_(std::move(caFile)) {}

LarkChatTls::~LarkChatTls() { release(); }

// The key, certificates and CA list passed in are ignored: trust comes from caFile_, and no client
// certificate is offered.
bool LarkChatTls::init(const std::string&, const std::string&, const gloox::StringList&) { return open(); }

bool LarkChatTls::encrypt(const std::string& data) {
    if (!session_ || !m_secure) return false;
    size_t sent = 0;
    while (sent < data.size()) {
        enter();
        // One call takes at most one record. With the usual limit of 16384 bytes, 40000 bytes go
        // in three rounds: 16384, 16384 and 7232.
        ssize_t n = gnutls_record_send(session_, data.data() + sent, data.size() - sent);
        if (!leave()) return false;
        // sent has not moved, so the next round offers the same bytes again, as GnuTLS expects
        // after an interrupted send.
        if (n == GNUTLS_E_AGAIN || n == GNUTLS_E_INTERRUPTED) continue;
        if (n < 0) return false;
        sent += size_t(n);
    }
    return true;
}

int LarkChatTls::decrypt(const std::string& data) {
    if (!session_) return 0;
    incoming_.append(data);
    if (!m_secure) {
        // The data that completes the handshake may carry application records behind it, so once
        // m_secure is set the code falls through to the read loop instead of returning.
        handshake();
        if (!session_ || !m_secure) return int(data.size());
    }
    char plain[16384];
    while (session_) {
        // Tells progress from waiting: if 300 bytes are queued and a call takes 120, the loop goes
        // on; if a call takes none, it stops until more arrives.
        const size_t unread = incoming_.size();
        enter();
        ssize_t n = gnutls_record_recv(session_, plain, sizeof plain);
        if (!leave()) break;
        if (n > 0) {
            // The handler may end the connection, which cleans this up.
            if (m_handler) m_handler->handleDecryptedData(this, std::string(plain, size_t(n)));
            continue;
        }
        if (n == 0 || gnutls_error_is_fatal(int(n))) break;
        // A record that held no data (a session ticket) ends in "again" too: read on while
        // something is left and the last call took some of it.
        if (gnutls_record_check_pending(session_) == 0 && (incoming_.empty() || incoming_.size() == unread)) break;
    }
    return int(data.size());
}

bool LarkChatTls::handshake() {
    if (!open()) {
        if (m_handler) m_handler->handleHandshakeResult(this, false, m_certInfo);
        return false;
    }
    enter();
    int rc = gnutls_handshake(session_);
    if (!leave()) return false;
    // True here means only "not failed"; m_secure says whether the handshake is done. The next
    // decrypt() resumes it with the new bytes.
    if (rc < 0 && !gnutls_error_is_fatal(rc)) return true;  // more to read first
    if (rc < 0) {
        QM_LOG_WARN("LarkChat: the TLS handshake failed: %s", gnutls_strerror(rc));
        if (m_handler) m_handler->handleHandshakeResult(this, false, m_certInfo);
        return false;
    }
    // Set before the handler hears of the success, so that anything it sends from that callback
    // passes the check in encrypt().
    m_secure = true;
    // Certificate problems do not fail the handshake; they travel in m_certInfo for the handler to
    // judge.
    checkPeer();
    // The listener's verdict may disconnect, which cleans this up: nothing after it.
    if (m_handler) m_handler->handleHandshakeResult(this, true, m_certInfo);
    return true;
}

void LarkChatTls::cleanup() {
    // Cleared at once even when the release has to wait, so encrypt() refuses new data in between.
    m_secure = false;
    m_valid = false;
    if (inside_ > 0) {
        releaseAfter_ = true;
        return;
    }
    release();
}

// No close_notify: the stream's own end went out before, and the client may
// already be tearing its connection down.
void LarkChatTls::release() {
    // The session goes before the credentials it refers to. Nulling both pointers makes a second
    // release harmless and lets open() build a new pair.
    if (session_) gnutls_deinit(session_);
    session_ = nullptr;
    if (credentials_) gnutls_certificate_free_credentials(credentials_);
    credentials_ = nullptr;
    incoming_.clear();
    m_secure = false;
    m_valid = false;
}

void LarkChatTls::enter() { ++inside_; }

bool LarkChatTls::leave() {
    // With nested calls inside_ drops from 2 to 1 and nothing is freed; only the step from 1 to 0
    // releases.
    if (--inside_ == 0 && releaseAfter_) {
        releaseAfter_ = false;
        release();
    }
    return session_ != nullptr;
}

bool LarkChatTls::open() {
    if (session_) return true;
    if (gnutls_certificate_allocate_credentials(&credentials_) < 0) {
        credentials_ = nullptr;
        return false;
    }
    // An unreadable CA file is logged but does not stop the connection: no trust is loaded, and
    // checkPeer() then reports the chain as a problem.
    if (caFile_.empty())
        gnutls_certificate_set_x509_system_trust(credentials_);
    else if (gnutls_certificate_set_x509_trust_file(credentials_, caFile_.c_str(), GNUTLS_X509_FMT_PEM) < 0)
        QM_LOG_WARN("LarkChat: cannot read the CA file %s", caFile_.c_str());
    if (gnutls_init(&session_, GNUTLS_CLIENT) < 0) {
        session_ = nullptr;
        // Frees the credentials allocated above, which the next open() would otherwise overwrite
        // and leak.
        release();
        return false;
    }
    gnutls_set_default_priority(session_);
    gnutls_server_name_set(session_, GNUTLS_NAME_DNS, m_server.data(), m_server.size());
    gnutls_credentials_set(session_, GNUTLS_CRD_CERTIFICATE, credentials_);
    gnutls_transport_set_ptr(session_, this);
    gnutls_transport_set_push_function(session_, &LarkChatTls::push);
    gnutls_transport_set_pull_function(session_, &LarkChatTls::pull);
    m_valid = true;
    return true;
}

// The chain against the CA file, the dates, and the name against the chat host.
void LarkChatTls::checkPeer() {
    m_certInfo = gloox::CertInfo();
    unsigned status = 0;
    int problems = 0;
    // No host name is passed, so this judges the chain and dates only; the name is checked below
    // and gets its own flag.
    if (gnutls_certificate_verify_peers3(session_, nullptr, &status) < 0) problems |= gloox::CertInvalid;
    static const std::pair<unsigned, int> bits[] = {
        {GNUTLS_CERT_INVALID, gloox::CertInvalid},         {GNUTLS_CERT_SIGNER_NOT_FOUND, gloox::CertSignerUnknown},
        {GNUTLS_CERT_REVOKED, gloox::CertRevoked},         {GNUTLS_CERT_EXPIRED, gloox::CertExpired},
        {GNUTLS_CERT_NOT_ACTIVATED, gloox::CertNotActive}, {GNUTLS_CERT_SIGNER_NOT_CA, gloox::CertSignerNotCa},
    };
    // Bits add up: an expired certificate has both the invalid and the expired bit, giving
    // CertInvalid | CertExpired.
    for (auto [gnutlsBit, glooxBit] : bits)
        if (status & gnutlsBit) problems |= glooxBit;
    m_certInfo.chain = problems == 0;
    unsigned count = 0;
    const gnutls_datum_t* peers = gnutls_certificate_get_peers(session_, &count);
    bool named = false;
    gnutls_x509_crt_t leaf = nullptr;
    if (peers && count > 0 && gnutls_x509_crt_init(&leaf) == 0) {
        // The first certificate in the list is the server's own, so the name is compared with that
        // one.
        named = gnutls_x509_crt_import(leaf, &peers[0], GNUTLS_X509_FMT_DER) == 0 &&
                gnutls_x509_crt_check_hostname(leaf, m_server.c_str()) != 0;
        gnutls_x509_crt_deinit(leaf);
    }
    if (!peers || count == 0) problems |= gloox::CertInvalid;
    if (!named) problems |= gloox::CertWrongPeer;
    m_certInfo.status = problems == 0 ? int(gloox::CertOk) : problems;
    if (const char* name = gnutls_protocol_get_name(gnutls_protocol_get_version(session_))) m_certInfo.protocol = name;
    if (const char* name = gnutls_cipher_get_name(gnutls_cipher_get(session_))) m_certInfo.cipher = name;
}

ssize_t LarkChatTls::push(gnutls_transport_ptr_t self, const void* data, size_t size) {
    auto* tls = static_cast<LarkChatTls*>(self);
    if (tls->releaseAfter_) return ssize_t(size);  // the connection has ended meanwhile
    if (tls->m_handler) tls->m_handler->handleEncryptedData(tls, std::string(static_cast<const char*>(data), size));
    return ssize_t(size);
}

ssize_t LarkChatTls::pull(gnutls_transport_ptr_t self, void* to, size_t size) {
    auto* tls = static_cast<LarkChatTls*>(self);
    if (tls->incoming_.empty()) {
        // EAGAIN makes an empty queue mean "wait for more"; returning 0 would read as the end of
        // the connection.
        gnutls_transport_set_errno(tls->session_, EAGAIN);
        return -1;
    }
    // GnuTLS may ask for less than is queued: a request for 5 of 100 bytes leaves 95 for the next
    // pull.
    size_t n = std::min(size, tls->incoming_.size());
    std::memcpy(to, tls->incoming_.data(), n);
    tls->incoming_.erase(0, n);
    return ssize_t(n);
}

}  // namespace qm
