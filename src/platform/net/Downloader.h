#pragma once
// Fetches one web picture at a time into a folder of ours. The player sets
// the folder and the address, starts the transfer and learns on the main
// thread, exactly once per transfer, that a file was written (its full path
// and size) or that the transfer failed.
//
// The network access runs on the toolkit's own network thread; this object,
// its events and the writing of the file belong to the thread it was made
// on (the main thread), which stays free while the transfer runs. A start
// while a transfer runs is ignored. Abort ends a transfer without an event.
//
// A transfer succeeds when the server answered with a picture type (see
// IsPictureType; the status code is not looked at) and the whole body came;
// the body is written under DownloadFileName of its type. Everything else
// fails: no answer, other schemes, a type that is no picture, a body over
// the limit, nothing received for the idle time, longer than the total
// time, more redirects than allowed or one from https to http, a
// certificate that is not trusted, a connection that ends mid-body. A
// partial file is removed.

#include <QObject>
#include <QSslConfiguration>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "DownloadRules.h"

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace kinora {

class TDownloader : public QObject {
 public:
  explicit TDownloader(QObject* Parent = nullptr);
  // Aborts what runs (no event) and removes its partial file.
  ~TDownloader() override;

  // The folder the file is written to.
  void SetTargetFolder(const std::string& Folder);
  // The address: http or https, the "http://" may be left out.
  void SetAddress(const std::string& Address);
  // Returns at once; ignored while a transfer runs.
  void Start();
  // Ends the running transfer without an event and removes its partial file.
  void Abort();
  bool Busy() const { return FBusy; }

  std::function<void(TDownloader& Sender, const std::string& FileName, int64_t FileSize)> OnDoneFile;
  std::function<void(TDownloader& Sender)> OnError;

  // Why the last transfer failed, in one line (for logs and tests).
  const std::string& LastError() const { return FLastError; }

  // For tests: shorter deadlines and a smaller body limit, and a TLS
  // configuration that trusts their own authority. Production keeps the
  // defaults and the system's authorities.
  void SetLimits(const TDownloadLimits& Limits) { FLimits = Limits; }
  void SetSslConfiguration(const QSslConfiguration& Configuration);

 private:
  void Get();
  bool FollowRedirect();
  bool CheckHeaders();
  void ReadyRead();
  void Finished();
  bool WriteBody();
  void Fail(const std::string& Why);
  void Deliver(bool Ok);
  void Release();

  QNetworkAccessManager* FManager = nullptr;
  QTimer* FDeadline = nullptr;
  TDownloadLimits FLimits;
  std::optional<QSslConfiguration> FSsl;
  std::string FFolder;
  std::string FAddress;
  QUrl FUrl;  // where the transfer is, after the redirects taken so far
  int32_t FRedirects = 0;
  bool FBusy = false;        // from Start until its event has been raised
  bool FEnded = false;       // the outcome is decided, its event waits in the queue
  uint64_t FGeneration = 0;  // of the transfer an event in the queue belongs to
  QNetworkReply* FReply = nullptr;
  QFile* FFile = nullptr;
  std::string FFileName;
  bool FHeadersChecked = false;
  uint64_t FReceived = 0;
  std::string FLastError;
};

}  // namespace kinora
