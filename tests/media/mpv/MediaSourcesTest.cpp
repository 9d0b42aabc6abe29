// Where the controls read media from: stretches inside larger files, and
// everything that must fail with one error and no state change, never a
// hang: missing, empty, garbage and cut-off files, special files, refused
// and unreachable addresses. MIDI pieces play through the synthesizer.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "ClipTestSupport.h"
#include "support/Files.h"
#include "support/SpecialFiles.h"

namespace kinora::test {
namespace {

// The same expected log as in the player tests: one open change, a start and an end.
const std::vector<std::string> kPlayedToEnd = {"open 0>6", "play 0>2", "play 2>0"};

// A loopback port nothing listens on: bound, then closed again.
int ClosedPort() {
  // Binding to port 0 lets the kernel pick a free loopback port. getsockname reads the port back,
  // and the socket is closed without listening, so nothing accepts connections there.
  const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in Address{};
  Address.sin_family = AF_INET;
  Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  Address.sin_port = 0;
  socklen_t Length = sizeof Address;
  ::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address);
  ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
  ::close(Socket);
  // sin_port is in network byte order; ntohs turns it into the number used in the address.
  return ntohs(Address.sin_port);
}

// Serves one body over HTTP on a loopback port, one connection at a time,
// with byte ranges (the demuxers seek), until destroyed. Every wait is
// bounded by the stop flag.
class TLoopbackServer {
 public:
  // Port 0 again lets the kernel choose the port. The serving thread is started last, after every
  // member it reads has been set.
  explicit TLoopbackServer(std::string Body) : FBody(std::move(Body)) {
    FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Length = sizeof Address;
    ::bind(FSocket, reinterpret_cast<sockaddr*>(&Address), sizeof Address);
    ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&Address), &Length);
    FPort = ntohs(Address.sin_port);
    ::listen(FSocket, 4);
    FThread = std::thread([this] { Serve(); });
  }
  // The stop flag is set first. Every poll waits at most 50 ms before checking it, so join returns
  // soon even in the middle of a request. The listening socket is closed only after the thread
  // that polls it has ended.
  ~TLoopbackServer() {
    FStop = true;
    FThread.join();
    ::close(FSocket);
  }
  int Port() const { return FPort; }
  int Requests() const { return FRequests; }

 private:
  // Returns true as soon as Socket has data or a pending connection. It returns false only once
  // FStop is set, and a failed poll simply tries again.
  bool WaitReadable(int Socket) {
    pollfd Poll{Socket, POLLIN, 0};
    while (!FStop) {
      if (::poll(&Poll, 1, 50) > 0) return true;
    }
    return false;
  }
  void Serve() {
    // Connections are served one after another on this thread. Others wait in the listen backlog
    // of 4.
    while (WaitReadable(FSocket)) {
      const int Client = ::accept4(FSocket, nullptr, nullptr, SOCK_CLOEXEC);
      if (Client < 0) continue;
      Answer(Client);
      ::close(Client);
    }
  }
  void Answer(int Client) {
    std::string Request;
    char Buffer[2048];
    // Reads until the blank line that ends the headers; any body sent with the request is not
    // read. A peer that closes early gets no answer.
    while (Request.find("\r\n\r\n") == std::string::npos && WaitReadable(Client)) {
      const ssize_t Got = ::recv(Client, Buffer, sizeof Buffer, 0);
      if (Got <= 0) return;
      Request.append(Buffer, size_t(Got));
    }
    // Counted as soon as the headers are complete, whatever they ask for.
    ++FRequests;
    size_t From = 0;
    const size_t Range = Request.find("Range: bytes=");
    // Only the start of the range is used. The 13 skips "Range: bytes=", and stoull stops at the
    // dash, so any end the client asks for is ignored. For example, "bytes=100-199" on a 1000-byte
    // body is answered with bytes 100-999/1000 and a Content-Length of 900.
    if (Range != std::string::npos) From = std::stoull(Request.substr(Range + 13));
    // A start past the end is clamped, so substr below cannot throw and the reply has an empty
    // body.
    if (From > FBody.size()) From = FBody.size();
    const std::string Total = std::to_string(FBody.size());
    std::string Head = Range == std::string::npos ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 206 Partial Content\r\n";
    if (Range != std::string::npos)
      Head += "Content-Range: bytes " + std::to_string(From) + "-" + std::to_string(FBody.size() - 1) + "/" + Total +
              "\r\n";
    Head += "Content-Length: " + std::to_string(FBody.size() - From) +
            "\r\nAccept-Ranges: bytes\r\nConnection: close\r\n\r\n";
    const std::string Reply = Head + FBody.substr(From);
    // Stops sending partway if the server is being destroyed. MSG_NOSIGNAL keeps a client that
    // hung up from raising SIGPIPE in the test process.
    for (size_t Sent = 0; Sent < Reply.size() && !FStop;) {
      const ssize_t Put = ::send(Client, Reply.data() + Sent, Reply.size() - Sent, MSG_NOSIGNAL);
      if (Put <= 0) return;
      Sent += size_t(Put);
    }
  }

  std::string FBody;
  int FSocket = -1;
  int FPort = 0;
  // Written by the destructor and read by the serving thread, hence atomic.
  std::atomic<bool> FStop{false};
  // Incremented on the serving thread and read by the test thread.
  std::atomic<int> FRequests{0};
  std::thread FThread;
};

// Deterministic filler: one linear congruential step per byte, keeping bits 16 to 23 of the state.
// The same Seed always gives the same bytes.
std::string Junk(size_t Size, uint8_t Seed) {
  std::string Bytes(Size, '\0');
  uint32_t State = Seed;
  for (char& C : Bytes) {
    State = State * 1103515245u + 12345u;
    C = char(State >> 16);
  }
  return Bytes;
}

TEST(MediaSources, AClipInsideALargerFilePlaysFromItsRange) {
  // Junk on both sides: reading past either end of the range would make
  // the demuxer fail or see a different clip.
  struct TCase {
    const char* Format;
    bool Video;
  };
  for (const TCase& Case : {TCase{"avi-msmpeg4-mp3", true}, TCase{"mp4-h264-aac", true}, TCase{"mp3", false}}) {
    SCOPED_TRACE(Case.Format);
    TScratchFolder Folder;
    const std::string ClipBytes = ReadFile(Clip(Case.Format));
    // There are 12345 junk bytes before the clip and 7777 after it, so the range starts at offset
    // 12345 and spans exactly the clip's size.
    const std::string Before = Junk(12345, 1);
    const std::string Package = Folder / "package.bin";
    WriteFile(Package, Before + ClipBytes + Junk(7777, 2));

    // The mp3 case builds the control without a surface, like the music instance.
    TWindowsMediaPlayer Player(nullptr, Case.Video);
    Player.resize(160, 120);
    TEventLog Log;
    Log.Attach(Player);
    Player.SetFileName(TMediaSource::Range(Package, Before.size(), ClipBytes.size(),
                                           std::string("clip") + ClipFormat(Case.Format).Extension));
    ASSERT_TRUE(Log.WaitFor("play 2>0")) << testing::PrintToString(Log.Events) << " " << Log.LastError;
    EXPECT_EQ(Log.Events, kPlayedToEnd);
    EXPECT_EQ(Player.ImageSourceWidth(), Case.Video ? 160 : 0);
  }
}

// Each case: what is handed to the control; all must report one error.
struct TBadCase {
  std::string Label;
  TMediaSource Source;
};

// The returned cases name paths inside Folder, so Folder must outlive them.
std::vector<TBadCase> BadSources(const TScratchFolder& Folder) {
  const std::string Clean = ReadFile(Clip("mp4-h264-aac"));
  WriteFile(Folder / "empty.avi", "");
  WriteFile(Folder / "garbage.avi", Junk(50000, 3));
  WriteFile(Folder / "text.wmv", "this is not a clip\n");
  // The index of this mp4 sits at its end: the first half alone opens nothing.
  WriteFile(Folder / "truncated.mp4", Clean.substr(0, Clean.size() / 2));
  // Holds the whole clean clip. The "range past the end" case starts 10 bytes beyond its size.
  WriteFile(Folder / "package.bin", Clean);
  // Files that name other files or addresses, which the engine would open
  // by itself (a FIFO named there would block it).
  WriteFile(Folder / "x.edl", "# mpv EDL v0\n" + Clip("mp3") + "\n");
  WriteFile(Folder / "x.cue", "FILE \"" + Clip("wav") + "\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
  WriteFile(Folder / "x.ffconcat", "ffconcat version 1.0\nfile '" + Clip("mp3") + "'\n");
  WriteFile(Folder / "x.m3u8",
            "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:1.0,\nfile://" + Clip("mp3") + "\n#EXT-X-ENDLIST\n");
  // Both playlists name a playable clip, yet each must still end in a single error like every
  // other case here.
  WriteFile(Folder / "list.m3u", "#EXTM3U\n" + Clip("mp3") + "\n");
  WriteFile(Folder / "list.pls", "[playlist]\nFile1=" + Clip("mp3") + "\nNumberOfEntries=1\n");
  std::vector<TBadCase> Cases = {
      {"missing", TMediaSource::File(Folder / "missing.avi")},
      {"empty", TMediaSource::File(Folder / "empty.avi")},
      {"garbage", TMediaSource::File(Folder / "garbage.avi")},
      {"text", TMediaSource::File(Folder / "text.wmv")},
      {"truncated", TMediaSource::File(Folder / "truncated.mp4")},
      {"edl", TMediaSource::File(Folder / "x.edl")},
      {"cue", TMediaSource::File(Folder / "x.cue")},
      {"ffconcat", TMediaSource::File(Folder / "x.ffconcat")},
      {"hls", TMediaSource::File(Folder / "x.m3u8")},
      {"m3u playlist", TMediaSource::File(Folder / "list.m3u")},
      {"pls playlist", TMediaSource::File(Folder / "list.pls")},
      {"range past the end", TMediaSource::Range(Folder / "package.bin", Clean.size() + 10, 100, "x.mp4")},
      {"file address", TMediaSource::Address("file://" + Clip("mp3"))},
      {"av address", TMediaSource::Address("av://lavfi:sine")},
      {"plain path as address", TMediaSource::Address(Clip("mp3"))},
      {"unreachable", TMediaSource::Address("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/clip.avi")},
      // A name mpv would take for one of its own address forms.
      {"dash", TMediaSource::File("-")},
  };
  // Each special file made in Folder becomes its own case, labelled with its path.
  for (const std::string& Special : SpecialFiles(Folder, ".avi"))
    Cases.push_back({"special " + Special, TMediaSource::File(Special)});
  return Cases;
}

TEST(MediaSources, UnplayableMediaReportOneErrorAndNoStateChange) {
  TWatchdog Watchdog(120);
  TScratchFolder Folder;
  for (const TBadCase& Case : BadSources(Folder)) {
    SCOPED_TRACE(Case.Label);
    // A fresh control and log for each case, so no state or event carries over into the next case.
    TWindowsMediaPlayer Player(nullptr);
    Player.resize(160, 120);
    TEventLog Log;
    Log.Attach(Player);
    Player.SetFileName(Case.Source);
    // Errors, too, must come later from the event loop and never from inside SetFileName.
    EXPECT_TRUE(Log.Events.empty()) << "reported from inside the call";
    ASSERT_TRUE(Log.WaitFor("error", 10000)) << testing::PrintToString(Log.Events);
    ProcessFor(200);
    // Exactly one error and no open or play change, even after 200 ms more of events.
    EXPECT_EQ(Log.Events, std::vector<std::string>{"error"});
    EXPECT_FALSE(Log.LastError.empty());
    EXPECT_EQ(Player.PlayState(), kPlayStateStopped);
  }
}

TEST(MediaSources, TheStreamingControlReportsTheSameErrors) {
  TWatchdog Watchdog(60);
  TScratchFolder Folder;
  for (const TBadCase& Case : BadSources(Folder)) {
    SCOPED_TRACE(Case.Label);
    // This control reports a play change as one value, so a state change would appear as a "play
    // N" entry next to the error.
    TRealAudio Real(nullptr);
    TEventLog Log;
    Log.Attach(Real);
    Real.SetSource(Case.Source);
    Real.DoPlay();
    ASSERT_TRUE(Log.WaitFor("error", 10000)) << testing::PrintToString(Log.Events);
    ProcessFor(100);
    EXPECT_EQ(Log.Events, std::vector<std::string>{"error"});
  }
}

TEST(MediaSources, WebAddressesPlay) {
  // The body is the whole clip. Range requests are answered from their start offset, so the
  // demuxer can seek.
  TLoopbackServer Server(ReadFile(Clip("avi-mpeg4-mp3")));
  TWindowsMediaPlayer Player(nullptr);
  Player.resize(160, 120);
  TEventLog Log;
  Log.Attach(Player);
  Player.SetFileName(TMediaSource::Address("http://127.0.0.1:" + std::to_string(Server.Port()) + "/clip.avi"));
  ASSERT_TRUE(Log.WaitFor("play 2>0")) << testing::PrintToString(Log.Events) << " " << Log.LastError;
  EXPECT_EQ(Log.Events, kPlayedToEnd);
  EXPECT_EQ(Player.ImageSourceWidth(), 160);
  // At least one request shows that the clip came through the server.
  EXPECT_GE(Server.Requests(), 1);
}

TEST(MediaSources, PlayingAgainMediaThatWentAwayIsAnError) {
  TScratchFolder Folder;
  const std::string Path = Folder / "piece.ogg";
  WriteFile(Path, ReadFile(Clip("ogg")));
  TWindowsMediaPlayer Player(nullptr, false);
  TEventLog Log;
  Log.Attach(Player);
  Player.SetFileName(TMediaSource::File(Path));
  ASSERT_TRUE(Log.WaitFor("play 2>0"));
  // Removed after playing to its end, so the next Play must reopen the path and fail.
  std::filesystem::remove(Path);
  Log.Events.clear();
  Player.Play();
  ASSERT_TRUE(Log.WaitFor("error"));
  ProcessFor(200);
  // Only the error is logged: the failed restart reports no open or play change.
  EXPECT_EQ(Log.Events, std::vector<std::string>{"error"});
}

TEST(MediaSources, AControlPlaysOnAfterAnError) {
  TScratchFolder Folder;
  TWindowsMediaPlayer Player(nullptr, false);
  TEventLog Log;
  Log.Attach(Player);
  Player.SetFileName(TMediaSource::File(Folder / "missing.mp3"));
  ASSERT_TRUE(Log.WaitFor("error"));
  Player.SetFileName(TMediaSource::File(Clip("wma")));
  ASSERT_TRUE(Log.WaitFor("play 2>0"));
  // After the error, the same control opens and plays the next clip with the normal log, so the
  // error left no state behind.
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"error", "open 0>6", "play 0>2", "play 2>0"}));
}

}  // namespace
}  // namespace kinora::test
