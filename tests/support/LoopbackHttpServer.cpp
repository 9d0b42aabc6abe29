/*
 * Serves canned HTTP answers on a loopback port. Listen takes a port the system picks, and Accept
 * gives each new socket its own buffer. Once the blank line after the headers arrives, Serve
 * parses the request, records it, looks up the route by exact path and hands it to Send. Send
 * writes the head with a closing Connection header, then the body whole, halved, byte by byte on a
 * timer, or not at all. Accept raises the open count and a disconnect lowers it, while the body
 * byte counter covers all connections.
 */
#include "LoopbackHttpServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <stdexcept>

#ifndef KINORA_TLS_FIXTURES
#error "KINORA_TLS_FIXTURES names the folder of the test certificate"
#endif

namespace kinora::test {

namespace {

// When the buffer grows past this many bytes before the blank line has come, the connection is
// aborted.
constexpr size_t kMaxRequestBytes = 16384;

std::string Lower(std::string S) {
  std::transform(S.begin(), S.end(), S.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return S;
}

// Files come from the folder compiled in as KINORA_TLS_FIXTURES; a missing one throws while the
// configuration is built.
QByteArray ReadFixture(const char* Name) {
  QFile F(QString(KINORA_TLS_FIXTURES) + "/" + Name);
  if (!F.open(QIODevice::ReadOnly)) throw std::runtime_error(std::string("missing TLS fixture ") + Name);
  return F.readAll();
}

}  // namespace

TRoute Answer(const std::string& Status, const std::string& Type, std::string Body) {
  TRoute R;
  R.Head = "HTTP/1.1 " + Status + "\r\n";
  if (!Type.empty()) R.Head += "Content-Type: " + Type + "\r\n";
  // Content-Length counts the body's bytes, for example 12 for "no such path". No line ending
  // follows it, because Send appends the last header and the blank line.
  R.Head += "Content-Length: " + std::to_string(Body.size());
  R.Body = std::move(Body);
  return R;
}

TRoute Redirect(const std::string& Location, int Status) {
  TRoute R = Answer(std::to_string(Status) + " Moved", "text/html", "<a>moved</a>");
  // Head never ends in a line break, so the added header needs its own leading CRLF.
  R.Head += "\r\nLocation: " + Location;
  return R;
}

QSslConfiguration TestServerTls() {
  QSslConfiguration C = QSslConfiguration::defaultConfiguration();
  C.setLocalCertificate(QSslCertificate(ReadFixture("server.pem")));
  C.setPrivateKey(QSslKey(ReadFixture("server.key"), QSsl::Rsa));
  // The server asks clients for no certificate.
  C.setPeerVerifyMode(QSslSocket::VerifyNone);
  return C;
}

QSslConfiguration TestClientTls() {
  QSslConfiguration C = QSslConfiguration::defaultConfiguration();
  C.setCaCertificates({QSslCertificate(ReadFixture("server.pem"))});
  return C;
}

TLoopbackHttpServer::TLoopbackHttpServer() : FServer(std::make_unique<QTcpServer>()) { Listen(); }

// FTls only picks the scheme that Url reports; the encryption itself is QSslServer's.
TLoopbackHttpServer::TLoopbackHttpServer(const QSslConfiguration& Tls) : FTls(true) {
  auto Server = std::make_unique<QSslServer>();
  Server->setSslConfiguration(Tls);
  FServer = std::move(Server);
  Listen();
}

TLoopbackHttpServer::~TLoopbackHttpServer() {
  // Sockets are children of the server and go with it.
  FServer->close();
}

void TLoopbackHttpServer::Listen() {
  // Port 0 lets the system choose a free port; the real port is read back for Url.
  if (!FServer->listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("cannot listen on 127.0.0.1");
  FPort = FServer->serverPort();
  connect(FServer.get(), &QTcpServer::pendingConnectionAvailable, this, &TLoopbackHttpServer::Accept);
}

std::string TLoopbackHttpServer::Url(const std::string& Path) const {
  return std::string(FTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(FPort) + Path;
}

void TLoopbackHttpServer::Accept() {
  // Drains every connection queued since the signal fired. The buffer and served flag are
  // shared_ptrs so that both lambdas of one connection see the same state for as long as they
  // live.
  while (QTcpSocket* Socket = FServer->nextPendingConnection()) {
    ++FOpen;
    FMostOpen = std::max(FMostOpen, FOpen);
    auto Buffer = std::make_shared<std::string>();
    auto Served = std::make_shared<bool>(false);
    connect(Socket, &QTcpSocket::disconnected, this, [this, Socket] {
      --FOpen;
      // A later delete lets the socket finish emitting the signal that is running now.
      Socket->deleteLater();
    });
    connect(Socket, &QTcpSocket::readyRead, this, [this, Socket, Buffer, Served] {
      *Buffer += Socket->readAll().toStdString();
      // Bytes after the first complete header block are still read but ignored, so each connection
      // is served at most once.
      if (*Served) return;
      if (Buffer->size() > kMaxRequestBytes) {
        Socket->abort();
        return;
      }
      // Only the end of the headers is awaited. A request body is never waited for, so Serve sees
      // whatever arrived along with the headers.
      if (Buffer->find("\r\n\r\n") == std::string::npos) return;
      *Served = true;
      Serve(Socket, *Buffer);
    });
  }
}

void TLoopbackHttpServer::Serve(QTcpSocket* Socket, const std::string& Request) {
  TRequestSeen Seen;
  Seen.At = std::chrono::steady_clock::now();
  // The request line "GET /a?x HTTP/1.1" gives Method "GET" and Path "/a?x", the text between the
  // first two spaces. A query string stays in the path, so a route must match it exactly.
  const size_t LineEnd = Request.find("\r\n");
  const std::string Line = Request.substr(0, LineEnd);
  const size_t Space1 = Line.find(' ');
  const size_t Space2 = Line.find(' ', Space1 + 1);
  Seen.Method = Line.substr(0, Space1);
  Seen.Path = Line.substr(Space1 + 1, Space2 - Space1 - 1);
  // Header lines are read up to the empty line. Names are lowered, a repeated name keeps its last
  // value, and leading spaces are dropped from each value.
  for (size_t At = LineEnd + 2; At < Request.size();) {
    const size_t End = Request.find("\r\n", At);
    if (End == std::string::npos || End == At) break;
    const std::string Header = Request.substr(At, End - At);
    const size_t Colon = Header.find(':');
    if (Colon != std::string::npos) {
      const size_t ValueAt = Header.find_first_not_of(' ', Colon + 1);
      Seen.Headers[Lower(Header.substr(0, Colon))] = ValueAt == std::string::npos ? "" : Header.substr(ValueAt);
    }
    At = End + 2;
  }
  // The request is recorded before routing, so unknown paths and silent routes still show up in
  // Requests.
  FRequests.push_back(Seen);
  const auto Found = FRoutes.find(Seen.Path);
  // The route is copied, so a delayed send keeps this route even if Route replaces it meanwhile.
  const TRoute R = Found != FRoutes.end() ? Found->second : Answer("404 Not Found", "text/plain", "no such path");
  if (R.DelayMs > 0)
    QTimer::singleShot(R.DelayMs, Socket, [this, Socket, R] { Send(Socket, R); });
  else
    Send(Socket, R);
}

void TLoopbackHttpServer::Send(QTcpSocket* Socket, const TRoute& R) {
  using TMode = TRoute::TMode;
  // A silent route writes nothing and leaves the connection open until the client goes.
  if (R.Mode == TMode::mSilent) return;
  // Every answer ends its head with Connection: close and the blank line.
  Socket->write(QByteArray::fromStdString(R.Head + "\r\nConnection: close\r\n\r\n"));
  if (R.Mode == TMode::mWhole || R.Mode == TMode::mCut) {
    // Cut sends the lower half, rounding down: a 9-byte body sends 4 bytes while Content-Length
    // still says 9.
    const size_t Count = R.Mode == TMode::mWhole ? R.Body.size() : R.Body.size() / 2;
    Socket->write(R.Body.data(), static_cast<qint64>(Count));
    FBodyBytesSent += Count;
    Socket->disconnectFromHost();
    return;
  }
  // Trickle: one byte a tick, for as long as the body lasts (a bounded
  // number of ticks) or until the client goes.
  auto* Timer = new QTimer(Socket);
  auto Next = std::make_shared<size_t>(0);
  connect(Timer, &QTimer::timeout, Socket, [this, Socket, Timer, Next, Body = R.Body] {
    // Stops once every byte is out or the client has left, so a gone client is never written to.
    if (*Next >= Body.size() || Socket->state() != QAbstractSocket::ConnectedState) {
      Timer->stop();
      Socket->disconnectFromHost();
      return;
    }
    Socket->write(Body.data() + *Next, 1);
    ++*Next;
    ++FBodyBytesSent;
  });
  Timer->start(R.TrickleMs);
}

}  // namespace kinora::test
