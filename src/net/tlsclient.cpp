#include "net/tlsclient.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <QHostAddress>
#include <QString>
#include <QUrl>

#include "net/wsocket.h"

namespace qs {

namespace {

// The OpenSSL error queue as one text, oldest first, emptied.
std::string TakeErrors() {
  std::string text;
  char buffer[256];
  while (const unsigned long e = ERR_get_error()) {
    if (!text.empty()) text += ", ";
    ERR_error_string_n(e, buffer, sizeof buffer);
    text += buffer;
  }
  return text;
}

// The tls_error code of one certificate failure; 0 for one that is not sorted into them
// (it fails the handshake all the same).
int VerifyCodeOf(int error) {
  switch (error) {
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
      return tls_error::kHostMismatch;
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return tls_error::kExpired;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED:
    case X509_V_ERR_CERT_REJECTED:
    case X509_V_ERR_INVALID_CA:
    case X509_V_ERR_CERT_REVOKED:
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
    case X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE:
    case X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY:
    case X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD:
    case X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD:
    case X509_V_ERR_PATH_LENGTH_EXCEEDED:
    case X509_V_ERR_INVALID_PURPOSE:
      return tls_error::kUntrusted;
    default:
      return 0;
  }
}

// When a certificate fails in several ways, the one the user can least work around is told:
// an issuer nobody trusts, then a validity period, then a name, then anything else.
int Rank(int code) {
  switch (code) {
    case tls_error::kUntrusted:
      return 4;
    case tls_error::kExpired:
      return 3;
    case tls_error::kHostMismatch:
      return 2;
    case tls_error::kHandshake:
      return 1;
    default:
      return 0;
  }
}

// Forward-secret AEAD suites only for TLS 1.2 (TLS 1.3 has no others): the ECDHE suites with
// GCM or ChaCha20-Poly1305 that the library offers.
std::string Tls12CipherList(SSL_CTX* ctx) {
  std::string list;
  SSL* probe = SSL_new(ctx);
  if (!probe) return list;
  STACK_OF(SSL_CIPHER)* all = SSL_get_ciphers(probe);
  for (int i = 0; all && i < sk_SSL_CIPHER_num(all); ++i) {
    const std::string name = SSL_CIPHER_get_name(sk_SSL_CIPHER_value(all, i));
    const bool aead =
        name.find("GCM") != std::string::npos || name.find("CHACHA20") != std::string::npos;
    if (name.rfind("ECDHE-", 0) == 0 && aead) list += (list.empty() ? "" : ":") + name;
  }
  SSL_free(probe);
  return list;
}

int StreamIndex() {
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

TTlsStream* StreamOf(SSL* ssl) {
  return static_cast<TTlsStream*>(SSL_get_ex_data(ssl, StreamIndex()));
}

}  // namespace

// OpenSSL's callbacks, with access to the stream they report to.
struct TTlsCallbacks {
  // Every certificate failure is noted and the chain is checked on, so that the worst one is
  // known; the handshake is failed by Handshake() once it has them all.
  static int Verify(int ok, X509_STORE_CTX* store) {
    if (ok) return 1;
    auto* ssl =
        static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    if (TTlsStream* stream = ssl ? StreamOf(ssl) : nullptr)
      stream->NoteVerifyError(X509_STORE_CTX_get_error(store),
                              X509_STORE_CTX_get_error_depth(store));
    return 1;
  }
  static int NewSession(SSL* ssl, SSL_SESSION* session) {
    TTlsStream* stream = StreamOf(ssl);
    if (!stream) return 0;
    stream->NewSession(session);
    return 1;  // the reference is the stream's now
  }
};

// ---------------------------------------------------------------------------------------

std::shared_ptr<TTlsContext> TTlsContext::Make(const std::vector<std::string>& extraDer,
                                               std::string& problem) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  if (!ctx) {
    problem = "TLS: not available on this system (the TLS library cannot be loaded)";
    ERR_clear_error();
    return nullptr;
  }
  std::shared_ptr<TTlsContext> context(new TTlsContext(ctx));
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION);
  const std::string ciphers = Tls12CipherList(ctx);
  if (!ciphers.empty()) SSL_CTX_set_cipher_list(ctx, ciphers.c_str());
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, TTlsCallbacks::Verify);
  // The sessions are kept by host and port here, never in OpenSSL's own cache, which would
  // offer any session to any server.
  SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
  SSL_CTX_sess_set_new_cb(ctx, TTlsCallbacks::NewSession);
  SSL_CTX_set_mode(ctx, SSL_MODE_RELEASE_BUFFERS);
  // The system's authorities (the library's default file and folder, or SSL_CERT_FILE and
  // SSL_CERT_DIR), then the extra ones.
  X509_STORE* store = SSL_CTX_get_cert_store(ctx);
  SSL_CTX_set_default_verify_paths(ctx);
  for (const std::string& der : extraDer) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    X509* cert = d2i_X509(nullptr, &bytes, static_cast<long>(der.size()));
    if (!cert) continue;
    X509_STORE_add_cert(store, cert);  // a copy of the store's own; a duplicate is no error
    X509_free(cert);
  }
  ERR_clear_error();
  return context;
}

TTlsContext::~TTlsContext() {
  for (auto& [key, session] : sessions_) SSL_SESSION_free(session);
  SSL_CTX_free(ctx_);
}

SSL_SESSION* TTlsContext::TakeSession(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto it = sessions_.find(key);
  if (it == sessions_.end()) return nullptr;
  SSL_SESSION_up_ref(it->second);
  return it->second;
}

void TTlsContext::KeepSession(const std::string& key, SSL_SESSION* session) {
  std::lock_guard lock(mutex_);
  SSL_SESSION*& slot = sessions_[key];
  if (slot) SSL_SESSION_free(slot);
  slot = session;
}

void TTlsContext::ForgetSession(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto it = sessions_.find(key);
  if (it == sessions_.end()) return;
  SSL_SESSION_free(it->second);
  sessions_.erase(it);
}

size_t TTlsContext::SessionCount() const {
  std::lock_guard lock(mutex_);
  return sessions_.size();
}

// ---------------------------------------------------------------------------------------

TTlsStream::TTlsStream(std::shared_ptr<TTlsContext> context, const std::string& peerName,
                       uint16_t port)
    : context_(std::move(context)) {
  // The name as it goes on the wire: ASCII (IDNA), without a final dot.
  QString name = QString::fromUtf8(QUrl::toAce(QString::fromStdString(peerName)));
  if (name.isEmpty()) name = QString::fromStdString(peerName);
  while (name.endsWith(QLatin1Char('.'))) name.chop(1);
  const QByteArray ace = name.toLower().toLatin1();
  key_ = ace.toStdString() + ":" + std::to_string(port);
  ssl_ = context_ ? SSL_new(context_->Handle()) : nullptr;
  if (!ssl_) {
    Fail(tls_error::kHandshake, "Error creating SSL session: " + TakeErrors());
    return;
  }
  SSL_set_ex_data(ssl_, StreamIndex(), this);
  in_ = BIO_new(BIO_s_mem());
  out_ = BIO_new(BIO_s_mem());
  BIO_ctrl(in_, BIO_C_SET_BUF_MEM_EOF_RETURN, -1,
           nullptr);  // no bytes yet means "wait", never the end
  SSL_set_bio(ssl_, in_, out_);
  SSL_set_connect_state(ssl_);
  X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
  const QHostAddress address(name);
  if (!address.isNull()) {
    X509_VERIFY_PARAM_set1_ip_asc(param, address.toString().toLatin1().constData());
  } else {
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    SSL_set1_host(ssl_, ace.constData());
    // SNI; the library's macro for it casts in the old style.
    SSL_ctrl(ssl_, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
             const_cast<char*>(ace.constData()));
  }
  if (SSL_SESSION* kept = context_->TakeSession(key_)) {
    SSL_set_session(ssl_, kept);
    SSL_SESSION_free(kept);
  }
}

TTlsStream::~TTlsStream() {
  if (pendingSession_) SSL_SESSION_free(pendingSession_);
  if (!ssl_) return;
  // The connection ends without a close_notify of ours; to the library that makes its
  // session a bad one, which it would no longer let any connection resume. A verified
  // session stays good.
  if (verified_) SSL_set_shutdown(ssl_, SSL_SENT_SHUTDOWN | SSL_RECEIVED_SHUTDOWN);
  SSL_free(ssl_);
}

void TTlsStream::PutIncoming(const char* data, size_t length) {
  if (in_ && length > 0) BIO_write(in_, data, static_cast<int>(length));
}

void TTlsStream::TakeOutgoing(std::string& out) {
  if (!out_) return;
  char* bytes = nullptr;
  const long n = BIO_ctrl(out_, BIO_CTRL_INFO, 0, &bytes);
  if (n <= 0) return;
  out.append(bytes, static_cast<size_t>(n));
  BIO_ctrl(out_, BIO_CTRL_RESET, 0, nullptr);
}

void TTlsStream::Fail(int code, std::string detail) {
  if (failureCode_ == 0) {
    failureCode_ = code;
    failureDetail_ = std::move(detail);
  }
  // A server that failed once is met with a full handshake next time.
  ForgetSession();
}

void TTlsStream::NoteVerifyError(int error, int /*depth*/) {
  int code = VerifyCodeOf(error);
  if (code == 0) code = tls_error::kHandshake;
  if (Rank(code) > Rank(certError_)) {
    certError_ = code;
    certDetail_ = X509_verify_cert_error_string(error);
  }
}

void TTlsStream::NewSession(SSL_SESSION* session) {
  if (verified_) {
    context_->KeepSession(key_, session);
    return;
  }
  // A session that came during the handshake (TLS 1.2) waits for the certificate's verdict.
  if (pendingSession_) SSL_SESSION_free(pendingSession_);
  pendingSession_ = session;
}

TTlsStream::TStep TTlsStream::Handshake() {
  if (failureCode_ != 0) return TStep::Failed;
  if (verified_) return TStep::Done;
  ERR_clear_error();
  const int r = SSL_do_handshake(ssl_);
  if (r != 1) {
    const int e = SSL_get_error(ssl_, r);
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return TStep::Pending;
    Fail(tls_error::kHandshake, "Error during SSL handshake: " + TakeErrors());
    return TStep::Failed;
  }
  if (certError_ == 0 && !SSL_session_reused(ssl_)) {
    // Nothing reported, yet the library's own verdict must agree (and there must have
    // been a certificate at all).
    X509* peer = SSL_get1_peer_certificate(ssl_);
    const long result = SSL_get_verify_result(ssl_);
    if (!peer) {
      certError_ = tls_error::kUntrusted;
      certDetail_ = "The peer did not present any certificate";
    } else if (result != X509_V_OK) {
      NoteVerifyError(static_cast<int>(result), 0);
    }
    X509_free(peer);
  }
  if (certError_ != 0) {
    Fail(certError_, certDetail_);
    return TStep::Failed;
  }
  verified_ = true;
  if (pendingSession_) {
    context_->KeepSession(key_, pendingSession_);
    pendingSession_ = nullptr;
  }
  return TStep::Done;
}

bool TTlsStream::Decrypt(std::string& plain, size_t room) {
  if (failureCode_ != 0) return false;
  char buffer[16384];
  while (room > 0 && !peerClosed_) {
    ERR_clear_error();
    const int n = SSL_read(ssl_, buffer, static_cast<int>(std::min(room, sizeof buffer)));
    if (n > 0) {
      plain.append(buffer, static_cast<size_t>(n));
      room -= static_cast<size_t>(n);
      continue;
    }
    const int e = SSL_get_error(ssl_, n);
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return true;
    if (e == SSL_ERROR_ZERO_RETURN) {
      peerClosed_ = true;
      return true;
    }
    failureCode_ = tls_error::kHandshake;
    failureDetail_ = "Error while reading: " + TakeErrors();
    return false;
  }
  return true;
}

bool TTlsStream::Encrypt(const char* data, size_t length) {
  if (failureCode_ != 0 || !verified_) return false;
  while (length > 0) {
    ERR_clear_error();
    const int n = SSL_write(ssl_, data, static_cast<int>(std::min<size_t>(length, 1 << 20)));
    if (n <= 0) {
      failureCode_ = tls_error::kHandshake;
      failureDetail_ = "Error while writing: " + TakeErrors();
      return false;
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

bool TTlsStream::HasPendingInput() const {
  return ssl_ && (BIO_ctrl_pending(in_) > 0 || SSL_pending(ssl_) > 0);
}

void TTlsStream::ForgetSession() {
  if (context_ && !key_.empty()) context_->ForgetSession(key_);
}

bool TTlsStream::Resumed() const {
  return ssl_ && verified_ && SSL_session_reused(ssl_);
}

}  // namespace qs
