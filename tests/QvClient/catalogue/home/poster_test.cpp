/*
 * Checks how posters are fetched, cached, shared and cropped. Requests write to a cache path
 * derived from the address and call back with that path, which the fixture collects in ready_. The
 * tests then compare three things: the callbacks, the files on disk and the number of downloads
 * the service saw. Stalled, held or broken answers open the moments in which requests are
 * cancelled, destroyed or reused.
 */
#include "QvClient/ui/catalogue/album_box.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "tests/QvClient/catalogue/home/stage.h"
#include "utility/image.h"

namespace {

namespace fs = std::filesystem;
using local_service::Fault;
using test::WaitFor;
using testing::HasSubstr;

class PosterTest : public StageTest {
 protected:
  // Upcoming dramas, whose posters no channel page shows.
  std::string Url(int number) {
    using namespace local_service::demo;
    return service().PosterUrl(kFreeDrama + kReleasedDramas + number);
  }
  std::string Path(int number) {
    return nbase::WideToUtf8(GetAlbumCachePath(Url(number), kPosterW400));
  }
  std::size_t Downloads(int number) { return service().Requests(Url(number)).size(); }

  void Load(CPosterRequest& request, int number) {
    // The callback runs only for a picture that can be used, so the size of ready_ counts
    // successes.
    request.Load(Url(number) + kPosterW400, nbase::Utf8ToWide(Path(number)),
                 [this](const WString& path) { ready_.push_back(nbase::WideToUtf8(path)); });
  }

  CAlbumBox* AddCard(int number) {
    auto* card = list_->Emplace<CAlbumBox>();
    card->SetAlbumData({.coverUrl = Url(number)});
    return card;
  }
  static std::string PosterOf(CAlbumBox* card) { return card->Find("poster")->GetBkImage(); }

  std::vector<std::string> ready_;
};

TEST_F(PosterTest, OneDownloadServesAllWhoStillWait) {
  service().Inject(Url(0), Fault::Stall(500));
  CPosterRequest first, second, cancelled;
  auto destroyed = std::make_unique<CPosterRequest>();
  // Five loads of one picture, of which two calls back are due: one for first, although it asked
  // twice, and one for second. The destroyed and the cancelled request get none.
  for (CPosterRequest* request : {destroyed.get(), &first, &first, &second, &cancelled}) {
    Load(*request, 0);
  }
  ASSERT_TRUE(WaitForRequest(Url(0)));
  destroyed.reset();
  cancelled.Cancel();
  // While the download is under way, nothing may lie at the final path, where it would pass for a
  // finished picture.
  EXPECT_FALSE(fs::exists(Path(0)));

  service().ClearFaults();
  ASSERT_TRUE(WaitFor([&] { return !second.IsPending(); }));
  EXPECT_THAT(ready_, testing::ElementsAre(Path(0), Path(0)));

  Load(cancelled, 0);
  // Checked without waiting: a cached picture is reported within Load itself.
  EXPECT_EQ(ready_.size(), 3u);
  EXPECT_EQ(Downloads(0), 1u);
}

TEST_F(PosterTest, OnlyAWholePictureIsKeptAndTheNextTryRecovers) {
  CPosterRequest request;
  for (const Fault& fault : {Fault::Reply("<h1>Sign in to this network</h1>"), Fault::Cut(2000),
                             Fault::Fail(404), Fault::Empty()}) {
    service().Inject(Url(0), fault);
    Load(request, 0);
    ASSERT_TRUE(WaitFor([&] { return !request.IsPending(); }));
    EXPECT_FALSE(fs::exists(Path(0)));
    // A failure must not leave its temporary file behind either.
    EXPECT_FALSE(fs::exists(Path(0) + ".jzclient.tmp"));
    service().ClearFaults();
  }
  EXPECT_TRUE(ready_.empty());

  // The cache folder itself is gone now, so the load has to make it again.
  fs::remove_all(fs::path(Path(0)).parent_path());
  Load(request, 0);
  EXPECT_TRUE(WaitFor([&] { return !ready_.empty(); }));
}

TEST_F(PosterTest, APictureLeftBrokenInTheCacheIsFetchedAgainOnce) {
  CPosterRequest first;
  Load(first, 0);
  ASSERT_TRUE(WaitFor([&] { return !ready_.empty(); }));
  const std::string whole = test::ReadFile(Path(0));

  // As an earlier run may have left them.
  test::WriteFile(Path(1), whole.substr(0, whole.size() / 2));
  // Has the right opening bytes and then filler, so a look at the start alone would accept it.
  test::WriteFile(Path(2), "\xFF\xD8\xFF\xE0" + std::string(whole.size(), '\x5A'));
  test::WriteFile(Path(3), whole);
  std::array<CPosterRequest, 4> requests;
  for (int i = 1; i <= 3; ++i) Load(requests[i], i);
  // One call back from the first load and three from these. Pictures 1 and 2 are fetched again,
  // while the whole one is used as it is.
  ASSERT_TRUE(WaitFor([&] { return ready_.size() == 4; }));
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(utility::image::IsDecodablePicture(nbase::Utf8ToWide(Path(i)))) << i;
    EXPECT_EQ(Downloads(i), i == 3 ? 0u : 1u) << i;
  }

  for (int i = 1; i <= 3; ++i) Load(requests[i], i);
  // The repaired files now serve at once: 4 + 3 = 7, with no further download.
  EXPECT_EQ(ready_.size(), 7u);
  EXPECT_EQ(Downloads(1) + Downloads(2) + Downloads(3), 2u);
}

TEST_F(PosterTest, QueuedPicturesThatNobodyWantsAreNotFetched) {
  constexpr int kLast = 20;
  service().Inject(service().media_base(), Fault::Hold());
  std::array<CPosterRequest, kLast + 1> requests;
  for (int i = 0; i <= kLast; ++i) Load(requests[i], i);
  // By now the held downloads block the queue, and this request is still waiting in it.
  requests[kLast - 1].Cancel();

  service().ClearFaults();
  // 21 requests less the cancelled one.
  ASSERT_TRUE(WaitFor([&] { return ready_.size() == kLast; }));
  EXPECT_EQ(Downloads(kLast - 1), 0u);
}

TEST_F(PosterTest, AReusedCardIgnoresItsOldPicture) {
  service().Inject(Url(0), Fault::Hold());
  CAlbumBox* card = AddCard(0);
  CPosterRequest witness;
  ASSERT_TRUE(WaitForRequest(Url(0)));
  // Waits for the same old picture as the card did, so its call back tells that the picture has
  // arrived.
  Load(witness, 0);

  card->Reset();
  // The new picture fails for now. The card therefore has to stay blank, and the old picture would
  // stand out.
  service().Inject(Url(1), Fault::HangUp());
  card->SetAlbumData({.coverUrl = Url(1)});
  service().Release();
  ASSERT_TRUE(WaitFor([&] { return !ready_.empty(); }));
  EXPECT_EQ(PosterOf(card), "");

  service().ClearFaults();
  EXPECT_TRUE(WaitFor([&] {
    // A new layout gives the card the occasion to ask again after the failure.
    card->RequestLayout();
    return !PosterOf(card).empty();
  }));
  EXPECT_THAT(PosterOf(card), HasSubstr(Path(1)));
}

TEST_F(PosterTest, TheCropTakesTheCentreWhateverThePathHolds) {
  const auto write_picture = [](ui::Size size) {
    // The apostrophe in the name is the same character that quotes the values of the image
    // attribute.
    const fs::path path = test::Home() / ("it's " + std::to_string(size.width) + ".pgm");
    test::WriteFile(path, "P5 " + std::to_string(size.width) + " " + std::to_string(size.height) +
                              " 255\n" + std::string(size.width * size.height, '\xFF'));
    return path.u16string();
  };
  const auto crop = CCustomBaseBox::GenerateCropImgAttr;
  // The cut is centred: 34 is left off above and 600 - 566 = 34 below. The wide picture loses 556
  // on the left and 1920 - 1364 = 556 on the right.
  EXPECT_THAT(crop(write_picture({400, 600}), 188, 251), HasSubstr("'0,34,400,566'"));
  EXPECT_THAT(crop(write_picture({1920, 1080}), 188, 251), HasSubstr("'556,0,1364,1080'"));
  EXPECT_EQ(crop(u"/missing.jpg", 188, 251), "/missing.jpg");

  // Drawing proves that the attribute can be read back: the picture is white throughout.
  list_->SetBkImage(crop(write_picture({1000, 500}), 100, 100));
  EXPECT_EQ(test::PixelAt(stage_->GetHWND(), {10, 10}), 0xFFFFFFFF);
}

}  // namespace
