/*
 * Tests how comment pictures and author heads are fetched and put into their controls. Filling a
 * grid creates the cells and returns its height, and Load asks for what is still missing, so it
 * can be repeated with every layout until IsDone. The tests count requests at the local service to
 * prove that two boxes share one download and that a failed one is tried again.
 */
#include "QvClient/ui/comment/comment_pictures.h"

#include "platform/kit/controls.h"
#include "tests/QvClient/catalogue/home/stage.h"

namespace {

using local_service::Fault;
using test::WaitFor;

class CommentPicturesTest : public StageTest {
 protected:
  // Upcoming dramas, whose posters no channel page shows.
  std::string Url(int number) {
    using namespace local_service::demo;
    return service().PosterUrl(kFreeDrama + kReleasedDramas + number);
  }
  std::vector<channel::CommentImageStruct> Pictures(std::initializer_list<int> numbers) {
    std::vector<channel::CommentImageStruct> pictures;
    for (const int number : numbers) {
      pictures.push_back({.url = Url(number), .height = 800, .width = 600});
    }
    return pictures;
  }
  // Failed requests count too, as the count is taken where they arrive.
  std::size_t Downloads(int number) { return service().Requests(Url(number)).size(); }

  ui::TileBox* AddGrid() {
    auto* grid = list_->Emplace<ui::TileBox>();
    grid->SetColumns(CCommentPictures::Columns());
    return grid;
  }
  // A cell's data id is the path of its picture and stays empty until the picture is there.
  static std::vector<std::string> Shown(ui::Box* grid) {
    std::vector<std::string> shown;
    for (auto* cell : grid->GetItems<ui::Control>()) shown.push_back(cell->GetDataID());
    return shown;
  }
};

TEST_F(CommentPicturesTest, BoxesShareOneDownloadAndAFailureKeepsOnlyItsOwnCellEmpty) {
  service().Inject(Url(1), Fault::Fail(404), 1);
  ui::TileBox* item_grid = AddGrid();
  ui::TileBox* detail_grid = AddGrid();
  CCommentPictures item, detail;
  const auto pictures = Pictures({0, 1, 2, 3});
  // Two rows of 80 with a gap of 4 between them: 2 * 84 - 4 = 164.
  EXPECT_EQ(
      item.Fill(item_grid, pictures, {.cell_width = 80, .cell_height = 80, .placeholders = true}),
      2 * 84 - 4);
  EXPECT_EQ(item_grid->GetCount(), 6) << "two placeholders fill the last row";
  EXPECT_EQ(item_grid->GetItemAt(5)->GetName(), CCommentPictures::kPlaceholderName);
  detail.Fill(detail_grid, pictures, {.cell_width = 85, .cell_height = 85}, false);
  EXPECT_EQ(detail_grid->GetCount(), 4);
  EXPECT_FALSE(detail_grid->IsVisible()) << "until its first picture";

  for (int pass = 0; pass < 3; ++pass) {  // Every layout asks again.
    item.Load();
    detail.Load();
  }
  // Waiting for the neighbours of the failed picture shows that its failure did not hold them up.
  ASSERT_TRUE(WaitFor([&] {
    return !Shown(item_grid)[3].empty() && !Shown(detail_grid)[0].empty() &&
           !Shown(detail_grid)[2].empty() && Downloads(1) == 1;
  }));
  EXPECT_TRUE(detail_grid->IsVisible());
  test::Settle();
  EXPECT_TRUE(Shown(item_grid)[1].empty()) << "its download failed";
  EXPECT_FALSE(item.IsDone());

  // The next layouts, which ask again once the failure has come back.
  ASSERT_TRUE(WaitFor([&] {
    item.Load();
    detail.Load();
    return item.IsDone() && detail.IsDone();
  }));
  std::vector<std::string> item_shown = Shown(item_grid);
  // Drops the two placeholders, since the other grid was filled without them.
  item_shown.resize(4);
  EXPECT_EQ(item_shown, Shown(detail_grid)) << "one cache file for both";
  for (const int number : {0, 2, 3}) EXPECT_EQ(Downloads(number), 1u) << number;
  EXPECT_EQ(Downloads(1), 2u) << "the failed one, once more";
  EXPECT_EQ(Shown(item_grid)[2], nbase::WideToUtf8(GetCommentPicturePath(Url(2))));
  EXPECT_EQ(item_grid->GetItemAt(4)->GetDataID(), "") << "placeholders show nothing";
}

TEST_F(CommentPicturesTest, AHeadIsFetchedSmallAndAnEmptyOneIsDoneAtOnce) {
  auto* head = list_->Emplace<ui::Button>();
  CCommentHead empty;
  // An empty address leaves nothing to fetch, so the head is done without a Load.
  empty.Set(head, "", 36);
  EXPECT_TRUE(empty.IsDone());

  CCommentHead author;
  author.Set(head, Url(4), 36);
  EXPECT_FALSE(author.IsDone());
  author.Load();
  ASSERT_TRUE(WaitFor([&] { return author.IsDone(); }));
  EXPECT_THAT(head->GetStateImage(ui::State::kNormal),
              testing::HasSubstr(nbase::WideToUtf8(GetCommentPicturePath(Url(4)))));
  // The head asks for a reduced picture rather than the full poster, which shows in the ending of
  // the request.
  EXPECT_THAT(service().Requests(Url(4)).at(0).target, testing::EndsWith("-w100jpg"));
}

}  // namespace
