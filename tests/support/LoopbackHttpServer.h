#pragma once
// An HTTP/1.1 server on 127.0.0.1 for tests of the web download, plain or
// with TLS (QSslServer with a given certificate). It runs on the thread that
// made it, through the event loop the test runs (ProcessUntil). Each path is
// answered as its route says: whole, never, trickling, cut off mid-body;
// every connection is closed after its answer. It records the requests and
// the largest number of connections open at once.

#include <QObject>
#include <QSslConfiguration>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace kinora::test {

struct TRoute {
  enum class TMode {
    mWhole,    // the head and the body at once
    mSilent,   // nothing at all; the connection stays open
    mTrickle,  // the head, then one byte of the body every TrickleMs
    mCut,      // the head and half the body, then the connection closes
  };
  std::string Head;  // status line and headers, without the blank line
  std::string Body;
  TMode Mode = TMode::mWhole;
  int TrickleMs = 50;
  int DelayMs = 0;  // before anything is sent
};

struct TRequestSeen {
  std::string Method;
  std::string Path;
  std::map<std::string, std::string> Headers;  // names in lower case
  std::chrono::steady_clock::time_point At;
};

// "HTTP/1.1 <Status>\r\nContent-Type: <Type>\r\nContent-Length: <n>" for Body;
// no Content-Type header when Type is empty.
TRoute Answer(const std::string& Status, const std::string& Type, std::string Body);
// A redirect to Location.
TRoute Redirect(const std::string& Location, int Status = 302);

class TLoopbackHttpServer : public QObject {
 public:
  // Plain HTTP.
  TLoopbackHttpServer();
  // HTTPS with the certificate and key of Tls.
  explicit TLoopbackHttpServer(const QSslConfiguration& Tls);
  ~TLoopbackHttpServer() override;

  uint16_t Port() const { return FPort; }
  // "http://127.0.0.1:<port><Path>" (or https).
  std::string Url(const std::string& Path) const;
  void Route(const std::string& Path, TRoute R) { FRoutes[Path] = std::move(R); }

  const std::vector<TRequestSeen>& Requests() const { return FRequests; }
  int OpenConnections() const { return FOpen; }
  int MostOpenAtOnce() const { return FMostOpen; }
  // Bytes of bodies written so far, over all connections.
  uint64_t BodyBytesSent() const { return FBodyBytesSent; }

 private:
  void Listen();
  void Accept();
  void Serve(QTcpSocket* Socket, const std::string& Request);
  void Send(QTcpSocket* Socket, const TRoute& R);

  std::unique_ptr<QTcpServer> FServer;
  bool FTls = false;
  uint16_t FPort = 0;
  std::map<std::string, TRoute> FRoutes;
  std::vector<TRequestSeen> FRequests;
  int FOpen = 0;
  int FMostOpen = 0;
  uint64_t FBodyBytesSent = 0;
};

// The TLS configuration of the committed test certificate (for 127.0.0.1
// and localhost), and one that trusts only that certificate, for a client.
QSslConfiguration TestServerTls();
QSslConfiguration TestClientTls();

}  // namespace kinora::test
