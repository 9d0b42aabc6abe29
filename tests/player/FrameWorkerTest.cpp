// Frames prepared off the main thread: results in order, cancellation while
// queued and between steps, failures reported, nothing after shutdown.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "player/FrameWorker.h"

namespace kinora {
namespace {

constexpr TPixel kBack = RGBPixel(10, 20, 30);

std::shared_ptr<const TBitmap> Background(int32_t W, int32_t H) {
  auto B = std::make_shared<TBitmap>();
  B->SetSize(W, H);
  B->Fill(kBack);
  return B;
}

// An outside file that does not exist shows as a black screen: a frame that
// needs no fixture.
TFrameJob MissingFileJob(int32_t Index, std::shared_ptr<const TBitmap> Back) {
  TFrameJob Job;
  Job.Item.Kind = ikImage;
  Job.Item.Location = kLocationOutsideFile;
  Job.Item.FileName = "/nonexistent/kinora/picture-" + std::to_string(Index) + ".png";
  Job.Index = Index;
  Job.Background = std::move(Back);
  return Job;
}

class TCollector {
 public:
  void Take(std::shared_ptr<TFrameResult> R) {
    std::lock_guard Guard(FLock);
    Results.push_back(std::move(R));
    FChanged.notify_all();
  }
  bool WaitFor(size_t Count) {
    std::unique_lock Guard(FLock);
    return FChanged.wait_for(Guard, std::chrono::seconds(10), [&] { return Results.size() >= Count; });
  }
  std::vector<std::shared_ptr<TFrameResult>> Results;

 private:
  std::mutex FLock;
  std::condition_variable FChanged;
};

TEST(FrameWorker, DeliversInOrderAndSkipsWhatWasCancelled) {
  TSingleFile Package;
  TCollector Got;
  std::promise<void> Go;
  std::shared_future<void> Released = Go.get_future().share();
  TFrameWorker Worker({&Package, "", ""}, [&](std::shared_ptr<TFrameResult> R) {
    const bool First = R->Index == 0;
    Got.Take(std::move(R));
    if (First) Released.wait();  // holds the worker until the test has cancelled
  });
  const auto Back = Background(64, 48);
  const uint64_t A = Worker.Submit(MissingFileJob(0, Back));
  const uint64_t B = Worker.Submit(MissingFileJob(1, Back));
  const uint64_t C = Worker.Submit(MissingFileJob(2, Back));
  EXPECT_LT(A, B);
  EXPECT_LT(B, C);
  Worker.Cancel(B);
  Go.set_value();
  ASSERT_TRUE(Got.WaitFor(2));
  Worker.Shutdown();
  ASSERT_EQ(Got.Results.size(), 2u);
  EXPECT_EQ(Got.Results[0]->Ticket, A);
  EXPECT_EQ(Got.Results[1]->Ticket, C);
  for (const auto& R : Got.Results) {
    EXPECT_TRUE(R->Ok);
    ASSERT_EQ(R->Frame.Width(), 64);
    ASSERT_EQ(R->Frame.Height(), 48);
    EXPECT_EQ(R->Frame.Pixel(32, 24) & 0xFFFFFF, RGBPixel(0, 0, 0));
  }
  // After shutdown nothing is prepared.
  Worker.Submit(MissingFileJob(3, Back));
  EXPECT_EQ(Got.Results.size(), 2u);
}

TEST(FrameWorker, ReportsWhatCannotBePrepared) {
  TSingleFile Package;
  TCollector Got;
  TFrameWorker Worker({&Package, "/nonexistent/kinora/package", ""},
                      [&](std::shared_ptr<TFrameResult> R) { Got.Take(std::move(R)); });
  TFrameJob Embedded = MissingFileJob(0, Background(8, 8));
  Embedded.Item.Location = 0;  // data in a package file that is not there
  Embedded.Item.Size = 100;
  Worker.Submit(Embedded);
  Worker.Submit(MissingFileJob(1, nullptr));  // no background to compose on
  ASSERT_TRUE(Got.WaitFor(2));
  EXPECT_FALSE(Got.Results[0]->Ok);
  EXPECT_FALSE(Got.Results[1]->Ok);
  EXPECT_TRUE(Got.Results[0]->Frame.Empty());
}

TEST(ImagePreparer, ACancelledPreparationLeavesTheFrameAlone) {
  TSingleFile Package;
  TImagePreparer Preparer({&Package, "", ""});
  TFrameJob Job = MissingFileJob(0, Background(16, 16));
  TRandom Random(1);
  TBitmap Frame;
  Frame.SetSize(2, 2);
  Frame.Fill(kBack);
  int Asked = 0;
  EXPECT_EQ(Preparer.PrepareFrame(Job.Item, *Job.Background, {}, Random, Frame, [&] { return ++Asked == 2; }),
            TPrepareStatus::psCancelled);
  EXPECT_EQ(Asked, 2);  // asked after loading and after scaling
  EXPECT_EQ(Frame.Width(), 2);
  EXPECT_EQ(Frame.Pixel(1, 1), kBack);
  EXPECT_EQ(Preparer.PrepareFrame(Job.Item, *Job.Background, {}, Random, Frame), TPrepareStatus::psOk);
  EXPECT_EQ(Frame.Width(), 16);
}

}  // namespace
}  // namespace kinora
