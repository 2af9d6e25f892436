#include "net/httpcli.h"

#include <QIODevice>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstring>

#include "net/queuedcall.h"
#include "net/tlstrust.h"

namespace qs {

namespace {

constexpr char kHttpLineTooLong[] = "HTTP line too long";

bool HasLineBreak(std::string_view text) {
  // Two memchr scans: find_first_of looks each byte up in the set with a call of its own.
  return !text.empty() && (std::memchr(text.data(), '\r', text.size()) != nullptr ||
                           std::memchr(text.data(), '\n', text.size()) != nullptr);
}

std::string TlsReason(int code, const std::string& host, const std::string& detail) {
  switch (code) {
    case http_error::kTlsUntrusted:
      return "TLS: certificate not trusted for " + host;
    case http_error::kTlsHostMismatch:
      return "TLS: certificate does not name " + host;
    case http_error::kTlsExpired:
      return "TLS: certificate expired or not yet valid for " + host;
    case http_error::kTlsClosed:
      return "TLS: " + host + " closed the connection during the handshake";
    default:
      return "TLS: handshake failed with " + host + (detail.empty() ? "" : ": " + detail);
  }
}

// "30 s", "0.25 s": a time-out as the reason phrase names it.
std::string SecondsText(int64_t ms) {
  std::string text = std::to_string(ms / 1000);
  if (int64_t rest = ms % 1000; rest != 0) {
    std::string fraction = std::to_string(1000 + rest).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + " s";
}

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

THttpCli::THttpCli(std::unique_ptr<TWSocket> socket)
    : socket_(socket ? std::move(socket) : std::make_unique<TWSocket>()),
      timer_(std::make_unique<QTimer>()) {
  timer_->setSingleShot(true);
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { TimerExpired(); });
  socket_->OnDnsLookupDone = [this](int error) { SocketDnsLookupDone(error); };
  socket_->OnSessionConnected = [this](int error) { SocketSessionConnected(error); };
  socket_->OnDataAvailable = [this] { SocketDataAvailable(); };
  socket_->OnDataSent = [this] { SocketDataSent(); };
  socket_->OnSessionClosed = [this](int error) { SocketSessionClosed(error); };
  socket_->OnTlsDone = [this](int error, const std::string& detail) {
    SocketTlsDone(error, detail);
  };
}

THttpCli::~THttpCli() {
  alive_.reset();
  socket_->Abort();
}

void THttpCli::CopyProxyFrom(const THttpCli& other) {
  proxy_ = other.proxy_;
  proxyPort_ = other.proxyPort_;
  proxyUsername_ = other.proxyUsername_;
  proxyPassword_ = other.proxyPassword_;
}

void THttpCli::Get() {
  Start(THttpRequest::Get);
}
void THttpCli::Post() {
  Start(THttpRequest::Post);
}
void THttpCli::Head() {
  Start(THttpRequest::Head);
}

bool THttpCli::Going(const std::weak_ptr<int>& alive, uint64_t id) const {
  return !alive.expired() && requestId_ == id && state_ != THttpState::Ready &&
         state_ != THttpState::Aborting;
}

bool THttpCli::Fire(const std::function<void(THttpCli&)>& event) {
  if (!event) return true;
  const std::weak_ptr<int> alive = alive_;
  const uint64_t id = requestId_;
  auto handler = event;  // the handler may replace or destroy the original
  handler(*this);
  return Going(alive, id);
}

bool THttpCli::SetState(THttpState state) {
  state_ = state;
  return Fire(OnStateChange);
}

bool THttpCli::RefusedValues() const {
  // Values that are written into the header as they are; a line break in one would end
  // its line and let the rest pass as header lines of its own.
  for (const std::string* v :
       {&url_, &proxy_, &proxyPort_, &agent_, &accept_, &reference_, &acceptLanguage_,
        &contentTypePost_, &cookie_, &sender_, &localAddr_}) {
    if (HasLineBreak(*v)) return true;
  }
  return false;
}

void THttpCli::Start(THttpRequest kind) {
  if (state_ != THttpState::Ready) throw THttpCliError(http_error::kBusy, "HTTP component is busy");
  if (kind == THttpRequest::Post && !sendStream_)
    throw THttpCliError(http_error::kNothingToPost, "HTTP component has nothing to post");

  ++requestId_;
  requestType_ = kind;
  answer_.Clear();
  rcvdCount_ = 0;
  location_ = url_;
  relocations_ = 0;
  target_ = SplitHttpUrl(url_);
  requestUser_ = target_.hasUser ? target_.user : username_;
  requestPassword_ = target_.hasUser ? target_.password : password_;

  const std::weak_ptr<int> alive = alive_;
  const uint64_t id = requestId_;
  if (!SetState(THttpState::NotConnected)) return;
  if (RefusedValues()) {
    Fail(http_error::kRefused, "Refused: a line break in the address or a header value");
    return;
  }
  // Sent directly, an address of another scheme (ftp://, ...) would go unencrypted to port
  // 80 and its answer would pass for the page's: such a request fails instead. Through a
  // proxy the absolute address is the proxy's to handle.
  if (proxy_.empty() && target_.scheme != "http" && target_.scheme != "https") {
    Fail(http_error::kUnsupportedScheme, "Unsupported address scheme: " + target_.scheme);
    return;
  }
  if (Going(alive, id)) BeginConnection();
}

void THttpCli::BeginConnection() {
  headerBegun_ = headerEnded_ = docBegun_ = closing_ = relocationNoted_ = false;
  sendingBody_ = false;
  answer_.headerBytes = 0;
  line_.clear();
  lineStart_ = 0;
  link_ = TLink::Plain;
  tunnelAnswer_ = tunnelStatusSeen_ = false;
  ArmConnectTimer();
  if (Encrypted()) {
    std::string problem;
    if (!ClientTlsContext(tlsContext_, problem)) {
      Fail(http_error::kTlsSetup, problem);
      return;
    }
  }
  socket_->SetTlsCapable(Encrypted());
  if (proxy_.empty()) {
    connectHost_ = target_.host;
    connectPort_ = PortNumber(target_.port, Encrypted() ? 443 : 80);
  } else {
    const size_t colon = proxy_.find(':');
    connectHost_ = proxy_.substr(0, colon);
    connectPort_ = colon == std::string::npos ? PortNumber(proxyPort_, 80)
                                              : PortNumber(proxy_.substr(colon + 1), 80);
  }
  if (connectHost_.empty()) {
    Fail(0, "DNS lookup: invalid host name.");
    return;
  }
  if (!SetState(THttpState::DnsLookup)) return;
  socket_->DnsLookup(connectHost_);
}

void THttpCli::Fail(int error, const std::string& reason) {
  // Every failure the client finds itself ends with status 404 and its own text, so no
  // caller that reads only the status code can take a cut-off answer for a good one.
  answer_.statusCode = 404;
  answer_.reasonPhrase = reason;
  EndRequest(error);
}

void THttpCli::EndRequest(int error) {
  timer_->stop();
  idlePhase_ = false;
  socket_->Abort();
  sendingBody_ = false;
  closing_ = false;
  const THttpRequest kind = requestType_;
  QueueCall(alive_, [this, kind, error] {
    auto handler = OnRequestDone;
    if (handler) handler(*this, kind, error);
  });
  SetState(THttpState::Ready);
}

void THttpCli::Abort() {
  if (state_ == THttpState::Ready) {
    socket_->Abort();
    return;
  }
  if (state_ == THttpState::Aborting) return;
  const std::weak_ptr<int> alive = alive_;
  const uint64_t id = requestId_;
  state_ = THttpState::Aborting;
  socket_->Abort();  // cancels a lookup under way too
  auto handler = OnStateChange;
  if (handler) handler(*this);
  if (alive.expired() || requestId_ != id || state_ != THttpState::Aborting) return;
  Fail(http_error::kAborted, "Connection aborted on request");
}

void THttpCli::SocketDnsLookupDone(int error) {
  if (state_ != THttpState::DnsLookup) return;
  if (error != 0) {
    Fail(error, "can't resolve hostname to IP address");
    return;
  }
  if (!SetState(THttpState::DnsLookupDone)) return;
  int code = connectPort_ == 0 ? socket_error::kInvalidArgument : 0;
  if (code == 0)
    code = socket_->Connect(socket_->DnsResult(), static_cast<uint16_t>(connectPort_), localAddr_);
  if (code != 0) {
    Fail(code,
         "can't connect: " + SocketErrorDesc(code) + " (Error #" + std::to_string(code) + ")");
  }
}

std::string THttpCli::BuildRequestHeader() const {
  THttpRequestHead head;
  head.kind = requestType_;
  head.target = target_;
  // Inside a tunnel the server itself reads the request: the target is the path, and the
  // proxy's credentials went with CONNECT.
  head.viaProxy = !proxy_.empty() && !Encrypted();
  head.sender = sender_;
  head.accept = accept_;
  head.reference = reference_;
  head.acceptLanguage = acceptLanguage_;
  head.contentType = contentTypePost_;
  head.agent = agent_;
  head.noCache = noCache_;
  head.contentLength = sendStream_ ? sendStream_->size() : 0;
  head.modifiedSince = modifiedSince_;
  head.user = requestUser_;
  head.password = requestPassword_;
  head.proxyUser = proxyUsername_;
  head.proxyPassword = proxyPassword_;
  head.cookie = cookie_;
  return HttpRequestHeader(head);
}

void THttpCli::SocketSessionConnected(int error) {
  if (state_ != THttpState::DnsLookupDone) return;
  if (error != 0) {
    Fail(error, SocketErrorDesc(error) + " (Error #" + std::to_string(error) + ")");
    return;
  }
  if (Encrypted()) {
    if (proxy_.empty()) {
      StartHandshake();
    } else {
      link_ = TLink::Tunnel;
      const std::string connect =
          HttpConnectRequest(target_, agent_, proxyUsername_, proxyPassword_);
      socket_->Send(connect.data(), connect.size());
    }
    return;
  }
  SendRequest();
}

// The session is ready for the request: plain at once, https once the handshake is done.
void THttpCli::SendRequest() {
  if (!SetState(THttpState::Connected)) return;
  if (!Fire(OnSessionConnected)) return;
  const std::string header = BuildRequestHeader();
  sendingBody_ = requestType_ == THttpRequest::Post;
  ArmIdleTimer();
  socket_->Send(header.data(), header.size());
  SetState(THttpState::WaitingHeader);
}

void THttpCli::ArmConnectTimer() {
  idlePhase_ = false;
  tooSlow_ = false;
  windowStart_ = -1;
  if (timeouts_.connectMs > 0)
    timer_->start(timeouts_.connectMs);
  else
    timer_->stop();
}

void THttpCli::ArmIdleTimer() {
  idlePhase_ = true;
  tooSlow_ = false;
  windowStart_ = -1;
  windowBytes_ = 0;
  if (timeouts_.idleMs > 0)
    timer_->start(timeouts_.idleMs);
  else
    timer_->stop();
}

void THttpCli::Progress(size_t bytes) {
  if (!idlePhase_ || timeouts_.idleMs <= 0 || tooSlow_) return;
  if (timeouts_.minBytesPerSecond > 0 && bytes > 0) {
    // The rate is measured from the answer's first byte, so the time a server takes to
    // think before it answers is judged by the silence rule alone.
    const int64_t now = SteadyMs();
    if (windowStart_ < 0) {
      windowStart_ = now;
      windowBytes_ = static_cast<int64_t>(bytes);
    } else {
      windowBytes_ += static_cast<int64_t>(bytes);
      const int64_t elapsed = now - windowStart_;
      if (elapsed >= timeouts_.idleMs) {
        if (windowBytes_ * 1000 < timeouts_.minBytesPerSecond * elapsed) {
          // Ended from the event loop: the caller is in the middle of taking these bytes.
          tooSlow_ = true;
          timer_->start(0);
          return;
        }
        windowStart_ = now;
        windowBytes_ = 0;
      }
    }
  }
  timer_->start(timeouts_.idleMs);
}

std::string THttpCli::PhaseOfTimeout() const {
  const std::string host = target_.host;
  if (!idlePhase_) {
    const std::string limit = SecondsText(timeouts_.connectMs);
    if (state_ == THttpState::NotConnected || state_ == THttpState::DnsLookup)
      return "Timed out: no address for " + connectHost_ + " within " + limit;
    if (socket_->State() != TSocketState::Connected)
      return "Timed out: no connection to " + connectHost_ + ":" + std::to_string(connectPort_) +
             " within " + limit;
    if (link_ == TLink::Tunnel)
      return "Timed out: the proxy " + connectHost_ + " opened no tunnel to " + host + " within " +
             limit;
    return "Timed out: no TLS handshake with " + host + " within " + limit;
  }
  if (tooSlow_) {
    return "Timed out: the answer from " + host + " came slower than " +
           std::to_string(timeouts_.minBytesPerSecond) + " bytes a second";
  }
  const std::string limit = SecondsText(timeouts_.idleMs);
  if (!headerBegun_) return "Timed out: no answer from " + host + " within " + limit;
  return "Timed out: the answer from " + host + " stopped for " + limit;
}

void THttpCli::TimerExpired() {
  if (state_ == THttpState::Ready || state_ == THttpState::Aborting) return;
  Fail(socket_error::kTimedOut, PhaseOfTimeout());
}

void THttpCli::StartHandshake() {
  link_ = TLink::Handshake;
  socket_->StartTls(target_.host, static_cast<uint16_t>(PortNumber(target_.port, 443)),
                    tlsContext_);
}

void THttpCli::SocketTlsDone(int error, const std::string& detail) {
  if (state_ != THttpState::DnsLookupDone || link_ != TLink::Handshake) return;
  if (error != 0) {
    Fail(error, TlsReason(error, target_.host, detail));
    return;
  }
  link_ = TLink::Secure;
  SendRequest();
}

// The proxy's answer to CONNECT. A 2xx header is taken here without events and the
// handshake starts after its empty line; any other answer is the request's answer and is
// read like one, from its first line.
bool THttpCli::TakeTunnelAnswer() {
  for (;;) {
    const THttpLineCut cut =
        CutHttpLine(std::string_view(line_).substr(lineStart_), kLineBufferSize);
    if (cut.result == THttpLineCut::TResult::Wait) return true;
    if (cut.result == THttpLineCut::TResult::Full) {
      Fail(http_error::kLineTooLong, kHttpLineTooLong);
      return false;
    }
    if (!tunnelStatusSeen_) {
      tunnelStatusSeen_ = true;
      const int code = HttpStatusCodeOf(cut.text);
      if (code < 200 || code > 299) {
        tunnelAnswer_ = true;
        if (!SetState(THttpState::WaitingHeader)) return false;
        return TakeHeaderBytes();
      }
    }
    lineStart_ += cut.length;
    if (!answer_.CountHeaderBytes(cut.text.size())) {
      Fail(http_error::kHeaderTooLong, "HTTP header too long");
      return false;
    }
    if (cut.text.empty()) {
      if (lineStart_ < line_.size()) {
        // A TLS server says nothing before the client's hello: these bytes are no one's.
        Fail(http_error::kTlsHandshake, TlsReason(http_error::kTlsHandshake, target_.host,
                                                  "the proxy sent data after its answer"));
        return false;
      }
      line_.clear();
      lineStart_ = 0;
      answer_.headerBytes = 0;
      StartHandshake();
      return false;
    }
  }
}

void THttpCli::SocketDataSent() {
  Progress(0);  // a peer that takes what is sent is not silent
  if (!sendingBody_ || !sendStream_) return;
  if (state_ != THttpState::WaitingHeader && state_ != THttpState::WaitingBody) return;
  piece_.resize(kSendPieceSize);
  const qint64 n = sendStream_->read(piece_.data(), static_cast<qint64>(kSendPieceSize));
  if (n <= 0) {
    sendingBody_ = false;
    return;
  }
  socket_->Send(piece_.data(), static_cast<size_t>(n));
}

void THttpCli::SocketDataAvailable() {
  const std::weak_ptr<int> alive = alive_;
  const uint64_t id = requestId_;
  char body[kLineBufferSize + 1];
  while (Going(alive, id) && !closing_) {
    if (state_ == THttpState::WaitingHeader) {
      if (ReadIntoLineBuffer() == 0) return;
      if (!TakeHeaderBytes()) return;
    } else if (state_ == THttpState::DnsLookupDone && link_ == TLink::Tunnel) {
      if (ReadIntoLineBuffer() == 0) return;
      if (!TakeTunnelAnswer()) return;
    } else if (state_ == THttpState::WaitingBody) {
      const size_t n = socket_->Receive(body, kLineBufferSize);
      if (n == 0) return;
      Progress(n);
      body[n] = '\0';
      if (!DeliverBody(body, n)) return;
    } else {
      return;
    }
  }
  if (!alive.expired() && closing_) {
    // Closing on our own: what still arrives is not read.
    while (socket_->Receive(body, kLineBufferSize) > 0) {
    }
  }
}

// Compacts the line buffer, then fills the room that is left in it; the bytes read.
size_t THttpCli::ReadIntoLineBuffer() {
  if (lineStart_ > 0) {
    line_.erase(0, lineStart_);
    lineStart_ = 0;
  }
  // Read on the stack and only what came appended: the buffer made full size first cost
  // every request a large allocation and 8 KB of zeroes, for a header of a few hundred bytes.
  char room[kLineBufferSize];
  const size_t n = socket_->Receive(room, kLineBufferSize - line_.size());
  line_.append(room, n);
  Progress(n);
  return n;
}

bool THttpCli::TakeHeaderBytes() {
  while (state_ == THttpState::WaitingHeader) {
    const std::string_view rest = std::string_view(line_).substr(lineStart_);
    const THttpLineCut cut = CutHttpLine(rest, kLineBufferSize);
    if (cut.result == THttpLineCut::TResult::Wait) return true;  // the rest of the line
    if (cut.result == THttpLineCut::TResult::Full) {
      if (StartsHtmlDocument(rest)) {
        // A document without header whose first line fills the buffer: it is all body.
        std::string first(rest);
        lineStart_ = line_.size();
        if (!headerBegun_) {
          headerBegun_ = true;
          if (!Fire(OnHeaderBegin)) return false;
        }
        return HtmlWithoutHeader(first);
      }
      Fail(http_error::kLineTooLong, kHttpLineTooLong);
      return false;
    }
    std::string raw(rest.substr(0, cut.length));
    const std::string_view text = std::string_view(raw).substr(0, cut.text.size());
    lineStart_ += cut.length;
    if (!HeaderLine(text, raw)) return false;
  }
  return true;
}

bool THttpCli::HeaderLine(std::string_view line, std::string_view raw) {
  if (!headerBegun_) {
    headerBegun_ = true;
    if (!Fire(OnHeaderBegin)) return false;
  }
  const THttpAnswer::TLine taken = answer_.TakeLine(line);
  switch (taken.kind) {
    case THttpAnswer::TLineKind::Document:
      return HtmlWithoutHeader(raw);
    case THttpAnswer::TLineKind::End:
      return HeaderComplete();
    case THttpAnswer::TLineKind::TooLong:
      Fail(http_error::kHeaderTooLong, "HTTP header too long");
      return false;
    case THttpAnswer::TLineKind::Field:
      // A proxy that refuses a tunnel has no say in where the page is.
      if (taken.name == "location" && !tunnelAnswer_) {
        relocationNoted_ = true;
        relocation_ = ResolveLocation(target_, taken.value);
      } else if (taken.name == "set-cookie" && OnCookie) {
        const std::weak_ptr<int> alive = alive_;
        const uint64_t id = requestId_;
        bool accept = true;
        auto handler = OnCookie;
        handler(*this, std::string(taken.value), accept);
        if (!Going(alive, id)) return false;
      }
      break;
    case THttpAnswer::TLineKind::Status:
    case THttpAnswer::TLineKind::Other:
      break;
  }
  return Fire(OnHeaderData);
}

// The header is taken as ended when a line starts with "<HTML>": the answer has no header
// and that line, as it arrived, is the first piece of the body. OnHeaderEnd is raised for
// it as for any other end of the header, so every user sees one.
bool THttpCli::HtmlWithoutHeader(std::string_view first) {
  if (answer_.contentType.empty()) answer_.contentType = "text/html";
  std::string piece(first);
  piece.append(line_, lineStart_, std::string::npos);
  line_.clear();
  lineStart_ = 0;
  headerEnded_ = true;
  if (!SetState(THttpState::WaitingBody)) return false;
  if (!Fire(OnHeaderEnd)) return false;
  for (size_t at = 0; at < piece.size(); at += kLineBufferSize) {
    const size_t n = std::min(kLineBufferSize, piece.size() - at);
    std::string part = piece.substr(at, n);  // keeps the zero byte after the piece
    if (!DeliverBody(part.c_str(), n)) return false;
  }
  return true;
}

bool THttpCli::HeaderComplete() {
  headerEnded_ = true;
  if (relocationNoted_) {
    if (!Fire(OnHeaderEnd)) return false;
    closing_ = true;
    socket_->Close();  // the relocation is followed when the close is reported
    return false;
  }
  const THttpBodyFraming framing = answer_.BodyFraming();
  if (framing == THttpBodyFraming::None) {
    if (!Fire(OnHeaderEnd)) return false;
    EndRequest(0);
    return false;
  }
  std::string rest = line_.substr(lineStart_);
  line_.clear();
  lineStart_ = 0;
  if (!SetState(THttpState::WaitingBody)) return false;
  if (!Fire(OnHeaderEnd)) return false;
  if (!rest.empty() && !DeliverBody(rest.c_str(), rest.size())) return false;
  if (framing == THttpBodyFraming::WithHeader) {
    // The body of an error answer is not read beyond what came with the header.
    closing_ = true;
    socket_->Close();
    return false;
  }
  return true;
}

bool THttpCli::DeliverBody(const char* data, size_t length) {
  if (length == 0) return true;
  if (!docBegun_) {
    docBegun_ = true;
    if (!Fire(OnDocBegin)) return false;
  }
  bool full = false;
  if (rcvdStream_) {
    if (rcvdStreamLimit_ >= 0 && rcvdCount_ + static_cast<int64_t>(length) > rcvdStreamLimit_) {
      length = static_cast<size_t>(rcvdStreamLimit_ - rcvdCount_);
      full = true;
    }
    if (length > 0 &&
        rcvdStream_->write(data, static_cast<qint64>(length)) != static_cast<qint64>(length)) {
      Fail(http_error::kReceiveLimit, "Receive stream cannot be written");
      return false;
    }
  }
  rcvdCount_ += static_cast<int64_t>(length);
  if (length > 0 && OnDocData) {
    const std::weak_ptr<int> alive = alive_;
    const uint64_t id = requestId_;
    auto handler = OnDocData;
    if (data[length] != '\0') {
      piece_.assign(data, length);  // the zero byte after the piece
      data = piece_.c_str();
    }
    handler(*this, data, static_cast<int>(length));
    if (!Going(alive, id)) return false;
  }
  if (full) {
    Fail(http_error::kReceiveLimit, "Receive stream limit reached");
    return false;
  }
  return true;
}

void THttpCli::SocketSessionClosed(int error) {
  const std::weak_ptr<int> alive = alive_;
  const uint64_t id = requestId_;
  if (!Going(alive, id)) return;
  closing_ = false;
  if (state_ == THttpState::WaitingBody) {
    if (docBegun_ && !Fire(OnDocEnd)) return;
    EndRequest(error);
    return;
  }
  if (state_ == THttpState::DnsLookupDone && link_ == TLink::Handshake) {
    Fail(http_error::kTlsClosed, TlsReason(http_error::kTlsClosed, target_.host, {}));
    return;
  }
  if (state_ == THttpState::WaitingHeader && !headerBegun_ && error != 0) {
    // Ended before a byte of the answer: no status line to show, so the failure is the
    // answer, with its cause.
    const std::string& tls = socket_->TlsCloseDetail();
    if (Encrypted() && !tls.empty())
      Fail(http_error::kTlsHandshake, TlsReason(http_error::kTlsHandshake, target_.host, tls));
    else
      Fail(error, SocketErrorDesc(error) + " (Error #" + std::to_string(error) + ")");
    return;
  }
  if (state_ != THttpState::WaitingHeader) {
    EndRequest(error);
    return;
  }
  if (!headerEnded_) {
    // A last line without its line end still counts.
    if (lineStart_ < line_.size()) {
      std::string last = line_.substr(lineStart_);
      lineStart_ = line_.size();
      const std::string_view text = WithoutCr(last);
      if (!text.empty() && !HeaderLine(text, last)) return;
      if (state_ == THttpState::WaitingBody) {
        if (docBegun_ && !Fire(OnDocEnd)) return;
        EndRequest(error);
        return;
      }
    }
    if (headerBegun_) {
      headerEnded_ = true;
      if (!Fire(OnHeaderEnd)) return;
    }
  }
  if (relocationNoted_) {
    FollowRelocation();
    return;
  }
  EndRequest(error);
}

void THttpCli::FollowRelocation() {
  if (relocations_ >= kMaxRelocations) {
    Fail(http_error::kTooManyRelocations, "Too many relocations");
    return;
  }
  ++relocations_;
  const THttpUrl previous = target_;
  // The server chose the new address, and it is followed whatever its scheme: from https://
  // to http:// too, as a browser does. Only what the client adds itself, the credentials,
  // stays behind (below).
  target_ = relocation_;
  if (target_.hasUser) {
    requestUser_ = target_.user;
    requestPassword_ = target_.password;
  } else if (target_.scheme != previous.scheme || target_.host != previous.host ||
             target_.port != previous.port) {
    // Credentials are for the server they were given for, never for the next one.
    requestUser_.clear();
    requestPassword_.clear();
  }
  answer_.Clear();
  location_ = target_.Absolute();
  if (requestType_ == THttpRequest::Post) requestType_ = THttpRequest::Get;
  if (HasLineBreak(location_)) {
    Fail(http_error::kRefused, "Refused: a line break in the address or a header value");
    return;
  }
  if (!Fire(OnLocationChange)) return;
  BeginConnection();
}

}  // namespace qs
