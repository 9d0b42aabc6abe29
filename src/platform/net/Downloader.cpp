#include "Downloader.h"

#include <QFile>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace kinora {

namespace {

// Errors the toolkit derives from the status line alone: the server did
// answer, and whether its answer is a picture is decided by its type.
bool IsStatusError(QNetworkReply::NetworkError Error) {
  switch (Error) {
    case QNetworkReply::NoError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError: return true;
    default: return false;
  }
}

bool IsRedirectStatus(int Status) {
  return Status == 301 || Status == 302 || Status == 303 || Status == 307 || Status == 308;
}

}  // namespace

TDownloader::TDownloader(QObject* Parent) : QObject(Parent) {
  FManager = new QNetworkAccessManager(this);
  FManager->setAutoDeleteReplies(false);
  FDeadline = new QTimer(this);
  FDeadline->setSingleShot(true);
  connect(FDeadline, &QTimer::timeout, this, [this] { Fail("the transfer took too long"); });
}

TDownloader::~TDownloader() { Release(); }

void TDownloader::SetTargetFolder(const std::string& Folder) { FFolder = Folder; }

// Connections the toolkit keeps for reuse carry the TLS configuration they
// were made with; they go, so the next transfer uses this one.
void TDownloader::SetSslConfiguration(const QSslConfiguration& Configuration) {
  FSsl = Configuration;
  FManager->clearConnectionCache();
}

void TDownloader::SetAddress(const std::string& Address) { FAddress = Address; }

void TDownloader::Start() {
  if (FBusy) return;
  FBusy = true;
  ++FGeneration;
  FEnded = false;
  FLastError.clear();
  FHeadersChecked = false;
  FReceived = 0;
  FFileName.clear();
  const std::optional<std::string> Address = WebAddress(FAddress);
  const QUrl Url(Address ? QString::fromStdString(*Address) : QString(), QUrl::StrictMode);
  if (!Address || !Url.isValid() || Url.host().isEmpty()) {
    Fail("not a web address: " + FAddress);
    return;
  }
  FUrl = Url;
  FRedirects = 0;
  FDeadline->start(FLimits.TotalMs);
  Get();
}

void TDownloader::Get() {
  QNetworkRequest Request(FUrl);
  Request.setRawHeader("Accept", "*/*");
  // Bodies come as they are stored, so the limit counts the bytes written.
  Request.setRawHeader("Accept-Encoding", "identity");
  Request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(DownloadUserAgent()));
  Request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  Request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  Request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  Request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  // Redirects are followed here, each checked: the toolkit's own policies
  // would let an https address lead to plain http, and its verified policy
  // loses the answer after a few redirects from servers that close each
  // connection.
  Request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // One picture at a time gains nothing from HTTP/2's streams; HTTP/1.1 is
  // the path the limits are tested on.
  Request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  // The toolkit's timeout counts idle time only; the whole transfer's
  // deadline is FDeadline.
  Request.setTransferTimeout(FLimits.IdleMs);
  if (FSsl) Request.setSslConfiguration(*FSsl);
  FHeadersChecked = false;
  FReply = FManager->get(Request);
  connect(FReply, &QNetworkReply::metaDataChanged, this, [this] { CheckHeaders(); });
  connect(FReply, &QNetworkReply::readyRead, this, &TDownloader::ReadyRead);
  connect(FReply, &QNetworkReply::finished, this, &TDownloader::Finished);
}

// True when the answer was a redirect, which is then followed or refused.
bool TDownloader::FollowRedirect() {
  const int Status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (!IsRedirectStatus(Status) || !FReply->hasRawHeader("Location")) return false;
  const QUrl To = FUrl.resolved(QUrl::fromEncoded(FReply->rawHeader("Location")));
  if (++FRedirects > FLimits.MaxRedirects) {
    Fail("more than " + std::to_string(FLimits.MaxRedirects) + " redirects");
    return true;
  }
  if (!To.isValid() || !RedirectAllowed(FUrl.scheme().toStdString(), To.scheme().toStdString())) {
    Fail("redirect from " + FUrl.toString().toStdString() + " to " + To.toString().toStdString() + " refused");
    return true;
  }
  QNetworkReply* Done = FReply;
  FReply = nullptr;
  Done->disconnect(this);
  Done->deleteLater();
  FUrl = To;
  Get();
  return true;
}

// Refuses a response as soon as its headers say it is no picture or too
// large, so such a body is never fetched. False when the transfer failed.
bool TDownloader::CheckHeaders() {
  if (FReply == nullptr) return false;
  if (FHeadersChecked) return true;
  const QVariant Status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // No response yet, or only an interim one (the toolkit reports 100 while
  // it moves on to a redirect's target).
  if (!Status.isValid() || Status.toInt() < 200) return true;
  // A redirect's own headers do not count: it is followed when it ends.
  if (IsRedirectStatus(Status.toInt()) && FReply->hasRawHeader("Location")) return true;
  FHeadersChecked = true;
  const std::string Type = FReply->rawHeader("Content-Type").toStdString();
  if (!IsPictureType(Type)) {
    Fail("not a picture: \"" + Type + "\"");
    return false;
  }
  const QVariant Length = FReply->header(QNetworkRequest::ContentLengthHeader);
  if (Length.isValid() && ExceedsBodyLimit(Length.toULongLong(), FLimits)) {
    Fail("the body of " + std::to_string(Length.toULongLong()) + " bytes is over the limit");
    return false;
  }
  FFileName = FFolder + "/" + DownloadFileName(Type);
  FFile = new QFile(QString::fromStdString(FFileName));
  if (!FFile->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
    Fail("cannot write " + FFileName);
    return false;
  }
  return true;
}

bool TDownloader::WriteBody() {
  if (!CheckHeaders() || FFile == nullptr) return FReply != nullptr;
  const QByteArray Chunk = FReply->readAll();
  FReceived += static_cast<uint64_t>(Chunk.size());
  if (ExceedsBodyLimit(FReceived, FLimits)) {
    Fail("the body is over the limit");
    return false;
  }
  if (FFile->write(Chunk) != Chunk.size()) {
    Fail("cannot write " + FFileName);
    return false;
  }
  return true;
}

void TDownloader::ReadyRead() { WriteBody(); }

void TDownloader::Finished() {
  if (FReply == nullptr) return;
  const QNetworkReply::NetworkError Error = FReply->error();
  const bool Answered = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
  if (!Answered || !IsStatusError(Error)) {
    // The toolkit cancels a transfer idle for the transfer timeout; nothing
    // else cancels a reply that is still connected here.
    const bool Idle = Error == QNetworkReply::OperationCanceledError || Error == QNetworkReply::TimeoutError;
    Fail(Idle ? "nothing received for " + std::to_string(FLimits.IdleMs) + " ms" : FReply->errorString().toStdString());
    return;
  }
  if (FollowRedirect()) return;
  if (!WriteBody()) return;
  if (FFile == nullptr) {
    // Only an interim answer came.
    Fail("no picture came");
    return;
  }
  if (!FFile->flush()) {
    Fail("cannot write " + FFileName);
    return;
  }
  FFile->close();
  Deliver(true);
}

void TDownloader::Fail(const std::string& Why) {
  if (!FBusy || FEnded) return;
  FLastError = Why;
  Deliver(false);
}

// Ends the transfer now and raises its event from the event loop, so that
// no handler runs inside Start or inside a signal of the reply.
void TDownloader::Deliver(bool Ok) {
  FEnded = true;
  const std::string FileName = Ok ? FFileName : std::string();
  const int64_t Size = Ok ? static_cast<int64_t>(FReceived) : 0;
  if (Ok) {
    delete FFile;
    FFile = nullptr;
    FFileName.clear();
  }
  Release();
  const uint64_t Generation = FGeneration;
  QMetaObject::invokeMethod(
      this,
      [this, Generation, Ok, FileName, Size] {
        if (Generation != FGeneration || !FBusy) return;
        FBusy = false;
        if (Ok) {
          if (OnDoneFile) OnDoneFile(*this, FileName, Size);
        } else if (OnError) {
          OnError(*this);
        }
      },
      Qt::QueuedConnection);
}

void TDownloader::Abort() {
  Release();
  ++FGeneration;  // drops an event still in the queue
  FBusy = false;
}

// Gives up the reply, the deadline and a file not handed over (removed).
void TDownloader::Release() {
  FDeadline->stop();
  if (FReply != nullptr) {
    QNetworkReply* Reply = FReply;
    FReply = nullptr;
    Reply->disconnect(this);
    Reply->abort();
    Reply->deleteLater();
  }
  if (FFile != nullptr) {
    FFile->close();
    FFile->remove();
    delete FFile;
    FFile = nullptr;
  }
}

}  // namespace kinora
