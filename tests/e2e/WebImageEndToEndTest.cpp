// Web image items in the real program on a virtual X server: a plain HTTP
// server on loopback inside the test process serves the pictures; the
// screen is read back, and the private temporary folder is checked for
// downloaded files.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>

#include "PlayerFixture.h"

namespace kinora::e2e {
namespace {

constexpr uint32_t kBlue = 0x2040E0, kGreen = 0x20C040, kYellow = 0xE0E020, kBlack = 0x000000;

// A one-connection-at-a-time HTTP server on 127.0.0.1 in a thread of its
// own. Routes are set before Start; every loop waits at most 50 ms in poll
// and ends when the server is destroyed.
class TWebServer {
 public:
  struct TRoute {
    std::string Type;
    std::string Body;
    bool Silent = false;  // reads the request and never answers
  };
  struct TServed {
    std::string Path;
    int64_t RequestAt = 0;  // the request was read
    int64_t SentAt = 0;     // the answer was written (0: never)
  };

  TWebServer() {
    FListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Len = sizeof(A);
    if (FListen < 0 || ::bind(FListen, reinterpret_cast<sockaddr*>(&A), sizeof(A)) != 0 || ::listen(FListen, 4) != 0 ||
        ::getsockname(FListen, reinterpret_cast<sockaddr*>(&A), &Len) != 0)
      throw std::runtime_error("cannot listen on 127.0.0.1");
    FPort = ntohs(A.sin_port);
  }
  ~TWebServer() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
    ::close(FListen);
  }
  void Route(const std::string& Path, TRoute R) { FRoutes[Path] = std::move(R); }
  void Start() {
    FThread = std::thread([this] { Run(); });
  }
  std::string Url(const std::string& Path) const { return "http://127.0.0.1:" + std::to_string(FPort) + Path; }
  std::vector<TServed> Served() {
    std::lock_guard Guard(FLock);
    return FServed;
  }

 private:
  bool WaitReadable(int Fd) {
    pollfd P{Fd, POLLIN, 0};
    return ::poll(&P, 1, 50) > 0;
  }
  void Run() {
    while (!FStop) {
      if (!WaitReadable(FListen)) continue;
      const int Client = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
      if (Client < 0) continue;
      Serve(Client);
      ::close(Client);
    }
  }
  void Serve(int Client) {
    std::string Request;
    char Buffer[4096];
    // At most 2 s (40 polls) for the request's head.
    for (int I = 0; I < 40 && !FStop && Request.find("\r\n\r\n") == std::string::npos; ++I) {
      if (!WaitReadable(Client)) continue;
      const ssize_t N = ::recv(Client, Buffer, sizeof(Buffer), 0);
      if (N <= 0) return;
      Request.append(Buffer, static_cast<size_t>(N));
    }
    const size_t From = Request.find(' ') + 1;
    TServed Seen{Request.substr(From, Request.find(' ', From) - From), MonotonicMs(), 0};
    const size_t Index = Record(Seen);
    const auto Found = FRoutes.find(Seen.Path);
    if (Found == FRoutes.end()) return;
    const TRoute& R = Found->second;
    if (R.Silent) {
      // Holds the connection until the client goes or the test ends.
      while (!FStop) {
        if (WaitReadable(Client) && ::recv(Client, Buffer, sizeof(Buffer), 0) <= 0) return;
      }
      return;
    }
    const std::string Head = "HTTP/1.1 200 OK\r\nContent-Type: " + R.Type +
                             "\r\nContent-Length: " + std::to_string(R.Body.size()) + "\r\nConnection: close\r\n\r\n";
    if (!SendAll(Client, Head) || !SendAll(Client, R.Body)) return;
    std::lock_guard Guard(FLock);
    FServed[Index].SentAt = MonotonicMs();
  }
  static bool SendAll(int Fd, const std::string& Data) {
    for (size_t Sent = 0; Sent < Data.size();) {
      const ssize_t N = ::send(Fd, Data.data() + Sent, Data.size() - Sent, MSG_NOSIGNAL);
      if (N <= 0) return false;
      Sent += static_cast<size_t>(N);
    }
    return true;
  }
  size_t Record(const TServed& Seen) {
    std::lock_guard Guard(FLock);
    FServed.push_back(Seen);
    return FServed.size() - 1;
  }

  int FListen = -1;
  uint16_t FPort = 0;
  std::map<std::string, TRoute> FRoutes;
  std::mutex FLock;
  std::vector<TServed> FServed;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

class WebImageEndToEnd : public PlayerEndToEnd {
 protected:
  static json Picture(const std::string& Source) {
    return {{"Kind", 1}, {"Caption", ""}, {"Source", Source}, {"Width", 320}, {"Height", 240}};
  }
  static json WebPicture(const std::string& Address) {
    return {{"Kind", 1}, {"Caption", ""}, {"Location", -5}, {"FileName", Address}};
  }
  bool CentreIs(uint32_t Colour, int Tolerance = 24) { return Near(X->PixelAt(kCx, kCy), Colour, Tolerance); }
  // Files in the program's private temporary folder other than its owner file.
  std::vector<std::string> DownloadedFiles() {
    std::vector<std::string> Names;
    for (const auto& Folder : fs::directory_iterator(Scratch / "tmp"))
      for (const auto& Entry : fs::directory_iterator(Folder.path()))
        if (Entry.path().filename() != "owner") Names.push_back(Entry.path().filename().string());
    return Names;
  }
  std::string ReadFileBytes(const std::string& Name) {
    std::ifstream In(Scratch / Name, std::ios::binary);
    std::ostringstream Out;
    Out << In.rdbuf();
    return Out.str();
  }

  TWebServer Server;
};

// Picture, web picture, picture: the fetched 2 MB JPEG comes on screen after
// the first, its file is gone by then, and the show goes on to the third.
TEST_F(WebImageEndToEnd, AFetchedPictureComesOnScreenAndLeavesNoFile) {
  const std::string Blue = JpegPicture("blue.jpg", "0x2040E0", kW, kH);
  const std::string Yellow = JpegPicture("yellow.jpg", "0xE0E020", kW, kH);
  // A 3000 x 2000 photo-like picture (noise over green) of about 2 MB.
  ASSERT_EQ(RunCommand({"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        "color=c=0x20C040:s=3000x2000,noise=alls=18:allf=u", "-frames:v", "1", "-q:v", "2",
                        (Scratch / "large.jpg").string()}),
            0);
  const std::string Large = ReadFileBytes("large.jpg");
  Server.Route("/large.jpg", {"image/jpeg", Large});
  Server.Start();
  json S = Show(json::array({Picture(Blue), WebPicture(Server.Url("/large.jpg")), Picture(Yellow)}));
  S["ImageInterval"] = 1;
  S["TransitionStyles"] = json::array({1});
  const TScreenPoint Before = X->Pointer();
  Start(MakePackage(S), {kCx, kCy}, kBlue);

  const int64_t GreenAt = WaitForCentre(kGreen, 15000, 48);
  ASSERT_GE(GreenAt, 0) << "the fetched picture did not appear; centre " << std::hex << X->PixelAt(kCx, kCy);
  // The transition has ended when the picture covers points all over the
  // screen (inside the picture whether it is fitted or shown at its size).
  ASSERT_TRUE(WaitFor([&] {
    for (const auto [Dx, Dy] : {std::pair{-400, -300}, {400, -300}, {-400, 300}, {400, 300}})
      if (!Near(X->PixelAt(kCx + Dx, kCy + Dy), kGreen, 48)) return false;
    return true;
  }));
  const int64_t WholeAt = MonotonicMs();
  const std::vector<TWebServer::TServed> Served = Server.Served();
  ASSERT_EQ(Served.size(), 1u);
  ASSERT_GT(Served[0].SentAt, 0);
  std::printf(
      "web picture of %zu bytes, from its request: last byte sent %lld ms, centre on screen %lld ms, "
      "transition done %lld ms\n",
      Large.size(), static_cast<long long>(Served[0].SentAt - Served[0].RequestAt),
      static_cast<long long>(GreenAt - Served[0].RequestAt), static_cast<long long>(WholeAt - Served[0].RequestAt));
  EXPECT_TRUE(DownloadedFiles().empty()) << DownloadedFiles().front();

  ASSERT_GE(WaitForCentre(kYellow), 0) << "the show stayed on the web picture";
  EXPECT_EQ(Server.Served().size(), 1u);
  X->Xdotool({"key", "Escape"});
  ExpectCleanEnd(Before);
}

// A page that is no picture: a black picture stands for one interval, then
// the show goes on.
TEST_F(WebImageEndToEnd, APageThatIsNoPictureShowsBlack) {
  const std::string Blue = JpegPicture("blue.jpg", "0x2040E0", kW, kH);
  const std::string Yellow = JpegPicture("yellow.jpg", "0xE0E020", kW, kH);
  Server.Route("/page", {"text/html; charset=utf-8", "<html><body>moved</body></html>"});
  Server.Start();
  json S = Show(json::array({Picture(Blue), WebPicture(Server.Url("/page")), Picture(Yellow)}));
  S["ImageInterval"] = 1;
  S["TransitionStyles"] = json::array({1});
  const TScreenPoint Before = X->Pointer();
  Start(MakePackage(S), {kCx, kCy}, kBlue);
  const int64_t BlackAt = WaitForCentre(kBlack);
  ASSERT_GE(BlackAt, 0) << "no black picture; centre " << std::hex << X->PixelAt(kCx, kCy);
  const int64_t YellowAt = WaitForCentre(kYellow);
  ASSERT_GE(YellowAt, 0);
  std::printf("black picture stood %lld ms\n", static_cast<long long>(YellowAt - BlackAt));
  EXPECT_GE(YellowAt - BlackAt, 800);
  EXPECT_TRUE(DownloadedFiles().empty());
  X->Xdotool({"key", "Escape"});
  ExpectCleanEnd(Before);
}

// A server that never answers keeps the show on the old picture; a key
// still ends the program at once, and nothing is left behind.
TEST_F(WebImageEndToEnd, AKeyEndsTheShowDuringATransfer) {
  const std::string Blue = JpegPicture("blue.jpg", "0x2040E0", kW, kH);
  Server.Route("/never", {"image/jpeg", "", /*Silent=*/true});
  Server.Start();
  json S = Show(json::array({Picture(Blue), WebPicture(Server.Url("/never"))}));
  S["ImageInterval"] = 1;
  const TScreenPoint Before = X->Pointer();
  Start(MakePackage(S), {kCx, kCy}, kBlue);
  ASSERT_TRUE(WaitFor([&] { return !Server.Served().empty(); })) << "the web picture was not asked for";
  EXPECT_TRUE(StillRunningAfter(500));
  EXPECT_TRUE(CentreIs(kBlue));
  const int64_t KeyAt = MonotonicMs();
  X->Xdotool({"key", "Escape"});
  ExpectCleanEnd(Before);
  std::printf("ended %lld ms after the key during a transfer\n", static_cast<long long>(MonotonicMs() - KeyAt));
}

}  // namespace
}  // namespace kinora::e2e
