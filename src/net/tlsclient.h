// The client side of TLS, over OpenSSL and memory buffers: the socket moves the encrypted
// bytes, this layer turns them into the connection's plain bytes and back.
//
// One context serves every connection of the process: the trust store is built into it once
// (see tlstrust.h), and it keeps the sessions of the servers it has talked to, one per host
// and port, so that the next connection to the same server resumes instead of making a full
// handshake. A session is never offered to another host or port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct ssl_ctx_st;
struct ssl_st;
struct ssl_session_st;
struct bio_st;

namespace qs {

class TTlsContext {
 public:
  // A context that trusts the system's authorities and `extraDer` (certificates in DER).
  // Null, with `problem` set, when the TLS library cannot make one.
  static std::shared_ptr<TTlsContext> Make(const std::vector<std::string>& extraDer,
                                           std::string& problem);
  ~TTlsContext();
  TTlsContext(const TTlsContext&) = delete;
  TTlsContext& operator=(const TTlsContext&) = delete;

  ssl_ctx_st* Handle() const { return ctx_; }

  // The session kept for `key` ("host:port"), with a reference the caller releases; null
  // for none.
  ssl_session_st* TakeSession(const std::string& key);
  // Keeps `session` for `key` in place of any earlier one; takes over the caller's reference.
  void KeepSession(const std::string& key, ssl_session_st* session);
  void ForgetSession(const std::string& key);
  size_t SessionCount() const;

 private:
  explicit TTlsContext(ssl_ctx_st* ctx) : ctx_(ctx) {}

  ssl_ctx_st* ctx_;
  mutable std::mutex mutex_;
  std::map<std::string, ssl_session_st*> sessions_;
};

// One client connection's TLS state. Encrypted bytes from the peer go in with PutIncoming,
// encrypted bytes for the peer come out of TakeOutgoing after every step.
class TTlsStream {
 public:
  enum class TStep { Pending, Done, Failed };

  // `peerName` is sent as the server name (unless it is an address) and must be named by the
  // certificate; `port` keys the session with it.
  TTlsStream(std::shared_ptr<TTlsContext> context, const std::string& peerName, uint16_t port);
  ~TTlsStream();
  TTlsStream(const TTlsStream&) = delete;
  TTlsStream& operator=(const TTlsStream&) = delete;

  void PutIncoming(const char* data, size_t length);
  // Moves the encrypted bytes waiting for the peer into `out` (appended).
  void TakeOutgoing(std::string& out);

  // Advances the handshake with what came in so far. Done once the connection is encrypted
  // and the certificate was found good (or a kept session was resumed); Failed with
  // FailureCode() and FailureDetail() set otherwise.
  TStep Handshake();
  // Decrypts what came in and appends the plain bytes to `plain`, up to `room` of them.
  // False when the connection failed (FailureDetail() says why); PeerClosed() tells a
  // close_notify from the peer.
  bool Decrypt(std::string& plain, size_t room);
  // Encrypts plain bytes for the peer.
  bool Encrypt(const char* data, size_t length);

  // Encrypted bytes received but not yet turned into plain ones.
  bool HasPendingInput() const;
  // Drops the session kept for this host and port: the handshake failed in a way this
  // layer did not see (the peer went away).
  void ForgetSession();
  bool PeerClosed() const { return peerClosed_; }
  bool Resumed() const;
  // A tls_error code (wsocket.h): a certificate failure, or kHandshake.
  int FailureCode() const { return failureCode_; }
  const std::string& FailureDetail() const { return failureDetail_; }

 private:
  friend struct TTlsCallbacks;
  void Fail(int code, std::string detail);
  void NoteVerifyError(int error, int depth);
  void NewSession(ssl_session_st* session);

  std::shared_ptr<TTlsContext> context_;
  std::string key_;
  ssl_st* ssl_ = nullptr;
  bio_st* in_ = nullptr;   // owned by ssl_
  bio_st* out_ = nullptr;  // owned by ssl_
  bool verified_ = false;
  bool peerClosed_ = false;
  int certError_ = 0;  // the worst certificate failure reported during the handshake
  std::string certDetail_;
  ssl_session_st* pendingSession_ = nullptr;  // a session that came before the verdict
  int failureCode_ = 0;
  std::string failureDetail_;
};

}  // namespace qs
