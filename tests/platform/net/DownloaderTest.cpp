// The download component against HTTP and HTTPS servers on loopback: which
// answers give a file and under what name, every way a transfer fails, and
// that each transfer raises exactly one event and leaves no partial file.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/Downloader.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProcessUntil.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace kinora {
namespace {

using test::Answer;
using test::Redirect;
using test::TLoopbackHttpServer;
using test::TRoute;
using TMode = TRoute::TMode;

std::string Pattern(size_t Size) {
  std::string S(Size, '\0');
  for (size_t I = 0; I < Size; ++I) S[I] = static_cast<char>((I * 131 + 7) & 0xFF);
  return S;
}

// Reading in binary keeps CR, LF and zero bytes exactly as written, so the written file can be
// compared with the body byte for byte.
std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream Out;
  Out << In.rdbuf();
  return Out.str();
}

// These are counters rather than flags, so a second event shows up as a count of 2. FileSize stays
// -1 until a done event sets it.
struct TOutcome {
  int Done = 0;
  int Errors = 0;
  std::string FileName;
  int64_t FileSize = -1;
};

class DownloaderTest : public ::testing::Test {
 protected:
  // Both handlers check that Busy is already false inside the event. The limits are lowered so
  // that the time-based cases end within about a second and a 5000-byte body is over the size
  // limit.
  DownloaderTest() {
    Downloader.SetTargetFolder(Folder.Path());
    Downloader.OnDoneFile = [this](TDownloader& Sender, const std::string& FileName, int64_t FileSize) {
      EXPECT_EQ(&Sender, &Downloader);
      EXPECT_FALSE(Sender.Busy());  // a handler may start the next transfer
      ++Outcome.Done;
      Outcome.FileName = FileName;
      Outcome.FileSize = FileSize;
    };
    Downloader.OnError = [this](TDownloader& Sender) {
      EXPECT_EQ(&Sender, &Downloader);
      EXPECT_FALSE(Sender.Busy());
      ++Outcome.Errors;
    };
    Limits.IdleMs = 400;
    Limits.TotalMs = 1500;
    Limits.MaxBodyBytes = 4096;
    Downloader.SetLimits(Limits);
  }

  // Fetches Address and waits for its event, then a little longer to see
  // that no second one comes.
  TOutcome Fetch(const std::string& Address) {
    // The outcome is cleared first, so an event left over from an earlier fetch cannot satisfy the
    // wait below.
    Outcome = {};
    Downloader.SetAddress(Address);
    Downloader.Start();
    EXPECT_TRUE(Downloader.Busy());
    // Start must not raise the event itself, not even for an address it rejects at once. Those
    // failures still arrive through OnError while events are processed.
    EXPECT_EQ(Outcome.Done + Outcome.Errors, 0) << "the event came inside Start";
    // Events are processed for up to 8000 ms until the first event arrives.
    EXPECT_TRUE(test::ProcessUntil([&] { return Outcome.Done + Outcome.Errors > 0; }, 8000)) << Address;
    test::ProcessFor(100);
    EXPECT_EQ(Outcome.Done + Outcome.Errors, 1) << Address;
    return Outcome;
  }

  // These are the names in the target folder, used to show that no partial or leftover file
  // remains after a transfer.
  std::vector<std::string> FilesLeft() const {
    std::vector<std::string> Names;
    for (const auto& Entry : fs::directory_iterator(Folder.Path())) Names.push_back(Entry.path().filename().string());
    return Names;
  }

  test::TScratchFolder Folder;
  TDownloader Downloader;
  TDownloadLimits Limits;
  TOutcome Outcome;
};

// The body is cut into 100-byte pieces, each preceded by its size in hex, so the 3000-byte picture
// becomes thirty chunks of size "64", followed by the closing zero-size chunk.
std::string Chunked(const std::string& Body) {
  std::ostringstream Out;
  for (size_t At = 0; At < Body.size(); At += 100) {
    const std::string Piece = Body.substr(At, 100);
    Out << std::hex << Piece.size() << "\r\n" << Piece << "\r\n";
  }
  Out << "0\r\n\r\n";
  return Out.str();
}

// Raw writes the head by hand, so a test can send heads that Answer does not write: chunked
// encoding, or HTTP/1.0 with no length, where the body ends when the connection closes.
TRoute Raw(const std::string& Head, std::string Body, TMode Mode = TMode::mWhole) {
  TRoute R;
  R.Head = Head;
  R.Body = std::move(Body);
  R.Mode = Mode;
  return R;
}

// Every answer of a plain server, fetched from the first path of its row.
// The limits: 4096 bytes, 400 ms idle, 1500 ms in all, 5 redirects.
TEST_F(DownloaderTest, AnswersOfAPlainServer) {
  // The 3000-byte picture fits the 4096-byte limit; the 5000-byte body does not.
  const std::string Picture = Pattern(3000);
  const std::string Large = Pattern(5000);
  struct TCase {
    const char* Name;
    std::vector<std::pair<std::string, TRoute>> Routes;
    bool Ok;
    std::string FileName;  // for a success
    std::string Written;   // for a success
  };
  // Chain(Hops) builds Hops redirects, /hop0 to /hop1 and onward, using 302 for even steps and 301
  // for odd ones, and the last path answers with the picture. Chain(5) just fits MaxRedirects of
  // 5; Chain(6) is one redirect too many.
  auto Chain = [&](int Hops) {
    std::vector<std::pair<std::string, TRoute>> Routes;
    for (int I = 0; I < Hops; ++I)
      Routes.emplace_back("/hop" + std::to_string(I), Redirect("/hop" + std::to_string(I + 1), I % 2 ? 301 : 302));
    Routes.emplace_back("/hop" + std::to_string(Hops), Answer("200 OK", "image/png", Picture));
    return Routes;
  };
  TRoute Trickle = Answer("200 OK", "image/jpeg", Pattern(400));
  Trickle.Mode = TMode::mTrickle;
  Trickle.TrickleMs = 50;  // 20 s for the body: well past the whole transfer's 1.5 s, never idle for 400 ms
  TRoute Silent = Answer("200 OK", "image/jpeg", Picture);
  Silent.Mode = TMode::mSilent;
  TRoute Cut = Answer("200 OK", "image/jpeg", Picture);
  Cut.Mode = TMode::mCut;
  // The content type, not the status, decides the outcome. A 404 whose body is typed image/gif
  // gives a file, while a 500 page typed text/html fails. An empty picture still succeeds, with
  // size 0.
  const TCase Cases[] = {
      {"jpeg", {{"/a", Answer("200 OK", "image/jpeg", Picture)}}, true, "image.jpeg", Picture},
      {"jpeg with parameters",
       {{"/a", Answer("200 OK", "image/jpeg; charset=binary", Picture)}},
       true,
       "image.jpeg",
       Picture},
      {"png", {{"/a", Answer("200 OK", "image/png", Picture)}}, true, "image.png", Picture},
      {"png with a hostile parameter",
       {{"/a", Answer("200 OK", "image/png; name=\"../../x y\"", Picture)}},
       true,
       "image.png",
       Picture},
      {"not found, with a picture body",
       {{"/a", Answer("404 Not Found", "image/gif", Picture)}},
       true,
       "image.gif",
       Picture},
      {"empty picture", {{"/a", Answer("200 OK", "image/bmp", "")}}, true, "image.bmp", ""},
      {"chunked picture",
       {{"/a", Raw("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked", Chunked(Picture))}},
       true,
       "image.png",
       Picture},
      {"picture ended by the close",
       {{"/a", Raw("HTTP/1.0 200 OK\r\nContent-Type: image/png", Picture)}},
       true,
       "image.png",
       Picture},
      {"redirect chain of five", Chain(5), true, "image.png", Picture},
      {"html page", {{"/a", Answer("200 OK", "text/html", "<html>no</html>")}}, false, "", ""},
      {"server error page", {{"/a", Answer("500 Internal Server Error", "text/html", "<p>oops</p>")}}, false, "", ""},
      {"no content type", {{"/a", Answer("200 OK", "", Picture)}}, false, "", ""},
      {"picture type only in a parameter",
       {{"/a", Answer("200 OK", "text/html; x=image/png", Picture)}},
       false,
       "",
       ""},
      {"redirect chain of six", Chain(6), false, "", ""},
      {"redirect to a file", {{"/a", Redirect("file:///etc/passwd")}}, false, "", ""},
      {"announced body over the limit", {{"/a", Answer("200 OK", "image/png", Large)}}, false, "", ""},
      {"unannounced body over the limit",
       {{"/a", Raw("HTTP/1.0 200 OK\r\nContent-Type: image/png", Large)}},
       false,
       "",
       ""},
      {"connection closed mid-body", {{"/a", Cut}}, false, "", ""},
      {"silent server", {{"/a", Silent}}, false, "", ""},
      {"trickling server", {{"/a", Trickle}}, false, "", ""},
  };
  // Each case gets a fresh server, so routes and request logs of earlier cases cannot leak into
  // it.
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TLoopbackHttpServer Server;
    for (const auto& [Path, Route] : C.Routes) Server.Route(Path, Route);
    const TOutcome O = Fetch(Server.Url(C.Routes.front().first));
    if (C.Ok) {
      ASSERT_EQ(O.Done, 1) << Downloader.LastError();
      EXPECT_EQ(O.FileName, Folder / C.FileName);
      EXPECT_EQ(O.FileSize, static_cast<int64_t>(C.Written.size()));
      EXPECT_EQ(ReadAll(O.FileName), C.Written);
      // The file is removed so that the FilesLeft check below sees only what a transfer left
      // behind.
      fs::remove(O.FileName);
    } else {
      EXPECT_EQ(O.Errors, 1);
      EXPECT_FALSE(Downloader.LastError().empty());
      // The reason for each failure is printed so the test log shows how each case was turned
      // away.
      std::printf("%-32s fails: %s\n", C.Name, Downloader.LastError().c_str());
    }
    // On failure no partial file may remain. On success the file was removed just above, so the
    // folder must be empty either way.
    EXPECT_TRUE(FilesLeft().empty()) << FilesLeft().front();
    EXPECT_FALSE(Downloader.Busy());
  }
}

TEST_F(DownloaderTest, DeadlinesEndTransfersThatWouldRunOn) {
  TLoopbackHttpServer Server;
  TRoute Trickle = Answer("200 OK", "image/jpeg", Pattern(400));
  Trickle.Mode = TMode::mTrickle;
  Server.Route("/trickle", Trickle);
  TRoute Silent = Trickle;
  Silent.Mode = TMode::mSilent;
  Server.Route("/silent", Silent);
  // The trickle was never idle, so only the whole transfer's deadline ended
  // it: the body was far from sent.
  EXPECT_EQ(Fetch(Server.Url("/trickle")).Errors, 1);
  // The byte counts are checked after the fetch has failed: some of the body went out, but far
  // from all of it.
  EXPECT_LT(Server.BodyBytesSent(), 400u);
  EXPECT_GT(Server.BodyBytesSent(), 0u);
  // The silent server is dropped for idleness, well before the whole
  // transfer's deadline.
  Limits.TotalMs = 60000;
  Downloader.SetLimits(Limits);
  EXPECT_EQ(Fetch(Server.Url("/silent")).Errors, 1);
  // Dropping the transfer must close the connection, so the server's open connection count falls
  // to zero.
  EXPECT_TRUE(test::ProcessUntil([&] { return Server.OpenConnections() == 0; }, 2000));
}

// Asking for the identity encoding keeps the server from compressing, so the stored bytes are the
// bytes sent. The header names are looked up in lower case, and no cookie may be sent.
TEST_F(DownloaderTest, TheRequestIsAPlainGetThatAsksForStoredBytes) {
  TLoopbackHttpServer Server;
  Server.Route("/x.jpg", Answer("200 OK", "image/jpeg", "jpeg"));
  ASSERT_EQ(Fetch(Server.Url("/x.jpg")).Done, 1);
  ASSERT_EQ(Server.Requests().size(), 1u);
  const test::TRequestSeen& R = Server.Requests()[0];
  EXPECT_EQ(R.Method, "GET");
  EXPECT_EQ(R.Path, "/x.jpg");
  EXPECT_EQ(R.Headers.at("accept-encoding"), "identity");
  EXPECT_EQ(R.Headers.at("accept"), "*/*");
  EXPECT_TRUE(R.Headers.at("user-agent").starts_with("Kinora/")) << R.Headers.at("user-agent");
  EXPECT_EQ(R.Headers.count("cookie"), 0u);
}

TEST_F(DownloaderTest, AnAddressWithoutSchemeIsFetchedOverHttp) {
  TLoopbackHttpServer Server;
  Server.Route("/x.png", Answer("200 OK", "image/png", "png"));
  const std::string Address = "127.0.0.1:" + std::to_string(Server.Port()) + "/x.png";
  EXPECT_EQ(Fetch(Address).Done, 1) << Downloader.LastError();
  EXPECT_EQ(Server.Requests().size(), 1u);
}

TEST_F(DownloaderTest, OtherSchemesAndUnreachableServersFail) {
  TLoopbackHttpServer Server;
  Server.Route("/x.png", Answer("200 OK", "image/png", "png"));
  const std::string Port = std::to_string(Server.Port());
  for (const std::string& Address :
       std::vector<std::string>{"file:///etc/hostname", "ftp://127.0.0.1:" + Port + "/x.png",
                                "data:image/png;base64,iVBORw0KGgo=", std::string(""), std::string("http://")}) {
    EXPECT_EQ(Fetch(Address).Errors, 1) << Address;
  }
  EXPECT_TRUE(Server.Requests().empty());
  // A port nobody listens on: a closed server's.
  std::string Closed;
  {
    // The port is read and then the server is destroyed at the end of the scope.
    TLoopbackHttpServer Gone;
    Closed = Gone.Url("/x.png");
  }
  EXPECT_EQ(Fetch(Closed).Errors, 1);
  EXPECT_TRUE(FilesLeft().empty());
}

// The first fetch fails because no client configuration trusts the test certificate. After
// SetSslConfiguration with the test client configuration, the same address succeeds.
TEST_F(DownloaderTest, HttpsWithATrustedCertificate) {
  TLoopbackHttpServer Tls(test::TestServerTls());
  TLoopbackHttpServer Plain;
  const std::string Picture = Pattern(2000);
  Tls.Route("/x.png", Answer("200 OK", "image/png", Picture));
  Tls.Route("/to-plain", Redirect(Plain.Url("/x.png")));
  Plain.Route("/x.png", Answer("200 OK", "image/png", Picture));
  Plain.Route("/to-tls", Redirect(Tls.Url("/x.png")));

  // Not trusted by the system: refused.
  EXPECT_EQ(Fetch(Tls.Url("/x.png")).Errors, 1);

  Downloader.SetSslConfiguration(test::TestClientTls());
  TOutcome O = Fetch(Tls.Url("/x.png"));
  ASSERT_EQ(O.Done, 1) << Downloader.LastError();
  EXPECT_EQ(ReadAll(O.FileName), Picture);
  fs::remove(O.FileName);
  // Up to TLS is fine, down from it is not.
  O = Fetch(Plain.Url("/to-tls"));
  ASSERT_EQ(O.Done, 1) << Downloader.LastError();
  fs::remove(O.FileName);
  EXPECT_EQ(Fetch(Tls.Url("/to-plain")).Errors, 1);
  // Plain saw only the /to-tls request; the redirect from https down to http was refused before
  // any request reached it.
  EXPECT_EQ(Plain.Requests().size(), 1u);  // the one that went up to TLS
  EXPECT_TRUE(FilesLeft().empty());
}

// The first route waits 300 ms before answering, so the second Start comes while the first
// transfer is busy. MostOpenAtOnce of 1 shows that the second Start never opened a connection.
TEST_F(DownloaderTest, AStartWhileATransferRunsIsIgnored) {
  TLoopbackHttpServer Server;
  TRoute Slow = Answer("200 OK", "image/png", "first");
  Slow.DelayMs = 300;
  Server.Route("/first", Slow);
  Server.Route("/second", Answer("200 OK", "image/gif", "second"));
  Downloader.SetAddress(Server.Url("/first"));
  Downloader.Start();
  Downloader.SetAddress(Server.Url("/second"));
  Downloader.Start();
  ASSERT_TRUE(test::ProcessUntil([&] { return Outcome.Done + Outcome.Errors > 0; }));
  // Events are processed for another 300 ms to show that the ignored Start raises no event of its
  // own later.
  test::ProcessFor(300);
  EXPECT_EQ(Outcome.Done, 1);
  EXPECT_EQ(Outcome.Errors, 0);
  EXPECT_EQ(ReadAll(Outcome.FileName), "first");
  ASSERT_EQ(Server.Requests().size(), 1u);
  EXPECT_EQ(Server.Requests()[0].Path, "/first");
  EXPECT_EQ(Server.MostOpenAtOnce(), 1);
}

// 400 bytes at 20 ms each take 8 s to send, and TotalMs is raised to 60 s, so neither the deadline
// nor the 400 ms idle limit ends the transfer before Abort does.
TEST_F(DownloaderTest, AbortEndsATransferWithoutAnEventAndRemovesItsFile) {
  TLoopbackHttpServer Server;
  TRoute Trickle = Answer("200 OK", "image/png", Pattern(400));
  Trickle.Mode = TMode::mTrickle;
  Trickle.TrickleMs = 20;
  Server.Route("/slow", Trickle);
  Server.Route("/quick", Answer("200 OK", "image/png", "quick"));
  Limits.TotalMs = 60000;
  Downloader.SetLimits(Limits);
  Downloader.SetAddress(Server.Url("/slow"));
  Downloader.Start();
  // The file is written under its final name in the target folder while the body arrives, so the
  // test can wait until bytes have landed there.
  const std::string Partial = Folder / "image.png";
  ASSERT_TRUE(test::ProcessUntil([&] { return fs::exists(Partial) && fs::file_size(Partial) > 0; }));
  Downloader.Abort();
  // Abort takes effect before it returns: Busy is false and the partial file is gone at once. No
  // event follows, even after 300 ms of processing.
  EXPECT_FALSE(Downloader.Busy());
  EXPECT_FALSE(fs::exists(Partial));
  test::ProcessFor(300);
  EXPECT_EQ(Outcome.Done + Outcome.Errors, 0);
  EXPECT_TRUE(test::ProcessUntil([&] { return Server.OpenConnections() == 0; }, 2000));
  // The component is ready for the next transfer.
  EXPECT_EQ(Fetch(Server.Url("/quick")).Done, 1);
}

// The handlers capture Event by reference. The component is destroyed at the end of the inner
// scope while the trickle is still being sent, and that must remove the partial file and run no
// handler afterwards.
TEST_F(DownloaderTest, DestroyingTheComponentMidTransferRemovesItsFile) {
  TLoopbackHttpServer Server;
  TRoute Trickle = Answer("200 OK", "image/png", Pattern(400));
  Trickle.Mode = TMode::mTrickle;
  Trickle.TrickleMs = 20;
  Server.Route("/slow", Trickle);
  bool Event = false;
  {
    TDownloader Local;
    Local.SetTargetFolder(Folder.Path());
    Local.OnDoneFile = [&](TDownloader&, const std::string&, int64_t) { Event = true; };
    Local.OnError = [&](TDownloader&) { Event = true; };
    Local.SetAddress(Server.Url("/slow"));
    Local.Start();
    ASSERT_TRUE(test::ProcessUntil([&] { return fs::exists(Folder / "image.png"); }));
  }
  EXPECT_FALSE(fs::exists(Folder / "image.png"));
  test::ProcessFor(200);
  EXPECT_FALSE(Event);
}

}  // namespace
}  // namespace kinora
