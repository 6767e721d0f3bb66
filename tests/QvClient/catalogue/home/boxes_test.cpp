/*
 * Puts boxes into a list on a bare stage window beside a running client and checks where they sit,
 * what they show and what they ask of the local service. A typical case emplaces a box, lets
 * layout settle, feeds it data and then reads its controls back by name. Clicks and hovers go
 * through the real input path, and their effect is read from the service's requests, the usage
 * events or the launched commands. The pool test runs without a client.
 */
#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/main/channel_page_window.h"
#include "QvClient/ui/catalogue/category_card_box.h"
#include "QvClient/ui/catalogue/magic_cube_box.h"
#include "QvClient/ui/catalogue/small_album_box.h"
#include "QvClient/ui/personal/history_section_cards.h"
#include "platform/kit/text_metrics.h"
#include "tests/QvClient/catalogue/home/stage.h"

namespace {

using local_service::demo::EpisodeId;
using local_service::demo::kFreeDrama;
using testing::ElementsAre;

using BoxesTest = StageTest;

TEST_F(BoxesTest, WindowsStayOnTheirBox) {
  ui::Window* hosted = OpenWindow(ui::WindowKind::kChild, stage_->GetHWND());
  ui::Window* cover = OpenWindow(ui::WindowKind::kCover, stage_->GetHWND());
  auto* box = list_->Emplace<CWindowTransCoverBox>();
  // The bottom margin makes the content 100 + 300 + 1000 = 1400 high in a stage of 700, so that
  // the list can scroll by 30 further down.
  box->SetMargin({100, 100, 0, 1000});
  box->SetFixedSize({400, 300});
  box->SetHostedWindow(hosted->GetHWND(), {10, 20, 30, 40}, Relayout::kLater);
  box->SetCoverWindow(cover->GetHWND(), {5, 0}, {.bottom = 60}, Relayout::kLater);
  box->ShowWindowBox(true);
  test::Settle();
  // The box lies at (100, 100) and is 400 x 300. The insets 10, 20, 30, 40 put the hosted window
  // at (110, 120) with 400 - 10 - 30 = 360 by 300 - 20 - 40 = 240. The cover is moved by 5 and
  // gives up 60 at the bottom, which leaves 400 x 240.
  EXPECT_EQ(hosted->GetRect(), ui::Rect::At(stage_->ClientToScreen({110, 120}), {360, 240}));
  EXPECT_EQ(cover->GetRect(), ui::Rect::At(stage_->ClientToScreen({105, 100}), {400, 240}));
  EXPECT_TRUE(hosted->IsVisible());

  // Hiding concerns the hosted window alone; the cover must stay.
  box->HideWindowBox(false);
  EXPECT_FALSE(hosted->IsVisible());
  EXPECT_TRUE(cover->IsVisible());

  // The box still holds the handle of a window that is gone, and placing must nevertheless move
  // the cover: 100 - 30 = 70.
  hosted->Destroy();
  list_->SetScrollPosY(30);
  box->PlaceWindows();
  EXPECT_EQ(cover->GetRect().TopLeft(), stage_->ClientToScreen({105, 70}));
}

// Opens the pool's methods to the tests and counts the two hooks. The overrides do not call the
// base class, so only the counters change.
class CountingBox : public CCustomBaseBox {
 public:
  using CCustomBaseBox::AddOwnedBox;
  using CCustomBaseBox::TakeRecycledBox;

  void OnEnterView() override { ++entered; }
  void ClearItems() override { ++cleared; }

  int entered = 0;
  int cleared = 0;
};

TEST_F(BoxesTest, ABoxEntersTheViewEachTimeItComesUpFromBelow) {
  auto* box = list_->Emplace<CountingBox>();
  // Pairs of a top and the entries counted so far. At 100 the box enters; -300 is out above and
  // 800 out below, neither of which counts; 699 brings one pixel row above the bottom edge at 700,
  // which is the second entry.
  const std::pair<int, int> steps[] = {{100, 1}, {-300, 1}, {800, 1}, {699, 2}};
  for (const auto& [top, entered] : steps) {
    box->SetPos(ui::Rect::At({0, top}, {10, 10}));
    EXPECT_EQ(box->entered, entered) << top;
  }
  // The offset demands one pixel more: 699 + 1 reaches 700, so the box is out of view. Setting the
  // same position again makes the box judge itself anew.
  box->SetExposureOffset(1);
  box->SetPos(box->GetPos());
  EXPECT_FALSE(box->IsInView());
}

TEST_F(BoxesTest, TheHistoryLineShowsOnlyItsCardsAndLoadsTheirPosters) {
  // Below the stage's bottom, so that only entering the view loads the posters.
  list_->Emplace<ui::Control>()->SetFixedHeight(800);
  auto* row = list_->Emplace<CHistoryHCardBox>();
  test::Settle();
  for (int i = 0; i < 12; ++i) {  // More than the line has room for.
    ASSERT_TRUE(row->AddAlbum({.title = u"剧", .coverUrl = service().PosterUrl(kFreeDrama)}));
  }
  test::Settle();
  for (const char* name :
       {"title_box", "card_title", "refresh_btn", "left_slide_btn", "right_slide_btn"}) {
    EXPECT_FALSE(row->Find(name)->IsVisible()) << name;
  }
  const ui::Control* poster = row->Find("poster");
  // An empty poster proves something only once the image threads have run dry and their results
  // have been handled; otherwise a download might merely be late.
  ASSERT_TRUE(
      test::WaitForThreads({kThreadPosterImage1, kThreadPosterImage2, kThreadPosterImage3}));
  test::Settle();
  EXPECT_TRUE(poster->GetBkImage().empty());
  row->OnEnterView();
  EXPECT_TRUE(test::WaitFor([&] { return !poster->GetBkImage().empty(); }));

  // The personal centre, made early and hidden, makes it for its skin.
  const auto windows = ui::Window::GetAll();
  const auto centre =
      std::ranges::find(windows, EditionName("PersonalCenterUI"), &ui::Window::GetWindowClassName);
  ASSERT_NE(centre, windows.end());
  // The created control is owned by a temporary, which lives just long enough for the cast to be
  // tested.
  EXPECT_TRUE(dynamic_cast<CHistoryHCardBox*>((*centre)->CreateControl("HistoryHCardBox").get()));
}

TEST(BoxPool, ResetFreesTheOwnedBoxesEmptied) {
  CountingBox parent;
  auto owned = std::make_unique<CountingBox>();
  // Ownership moves to the parent, so a plain pointer is kept to recognise the box. It stays valid
  // after Reset because the box goes to the pool instead of being deleted.
  const CountingBox* child = owned.get();
  parent.AddOwnedBox(std::move(owned));
  EXPECT_EQ(parent.TakeRecycledBox(), nullptr);

  parent.Reset();
  EXPECT_EQ(child->cleared, 1);
  EXPECT_EQ(parent.TakeRecycledBox().get(), child);
}

TEST_F(BoxesTest, ACardWhoseSkinLacksAControlStaysEmptyAndHarmless) {
  // Loads a skin made for another box, so the controls that a card looks up are not found.
  class WrongCard : public CAlbumBox {
    std::string GetSkinFile() const override { return "ctx/MagicCubeUI.xml"; }
  };
  auto* card = list_->Emplace<WrongCard>();
  test::Settle();
  card->SetAlbumData({.title = u"剧", .coverUrl = service().PosterUrl(kFreeDrama)});
  card->SetItemSize({100, 200});
  // The data was refused as a whole: even the getter answers an empty title, and the later calls
  // must cope with that state.
  EXPECT_EQ(card->GetAlbumData().title, u"");
  card->Reset();
  EXPECT_EQ(card->GetCount(), 0);
}

TEST_F(BoxesTest, ThePosterTellsItsRowThatThePointerHasCome) {
  auto* row = list_->Emplace<ui::HBox>();
  auto* card = row->Emplace<CAlbumBox>();
  test::Settle();
  card->SetAlbumData({.title = u"剧", .subTitle = u"一句话"});
  int entered = 0;
  // Counts only events that name the row itself as sender, not those of its children.
  row->Attach(ui::EventType::kMouseEnter,
              [&](const ui::EventArgs& event) { entered += event.sender == row; });
  test::Hover(card->Find("title"));
  EXPECT_EQ(entered, 1);
  // The pointer moves within the row here, so the second event can only come from the poster's
  // passing it on.
  test::Hover(card->Find("poster"));
  EXPECT_EQ(entered, 2);
}

TEST_F(BoxesTest, AGridRowSizesItsCardsAndTheyShowTheGenresThatFit) {
  CAlbumBox card;
  card.ShowTagRow();
  auto* row = list_->Emplace<CHCategoryCardBox>();
  ASSERT_TRUE(row->AddAlbumBox(&card));
  card.SetAlbumData({.cornerMark = "4k", .plotTypeList = {"爱情", "", "都市", "悬疑", "古装"}});
  EXPECT_FALSE(card.Find("corner_mark_label")->IsVisible());

  const auto tags_at_width = [&](int width) {
    row->SetChildItemSize({width, 333});
    std::vector<WString> tags;
    for (const auto* tag : card.Find<ui::Box>("drama_tag_box")->GetItems<ui::Label>()) {
      tags.push_back(tag->GetText());
    }
    return tags;
  };
  // A tag is its text plus 4 wide, with 6 between tags. For a text 28 wide, three tags need 3 * 32
  // + 2 * 6 = 108; at 107 the third is dropped. The empty genre takes no place.
  const int three_tags = 3 * (ui::MeasureText(u"爱情", "system_14").width + 4) + 2 * 6;
  EXPECT_THAT(tags_at_width(three_tags), ElementsAre(u"爱情", u"都市", u"悬疑"));
  EXPECT_THAT(tags_at_width(three_tags - 1), ElementsAre(u"爱情", u"都市"));

  EXPECT_EQ(row->GetItemAt(0), &card);
  // The card lives on the stack, so the row must let go of it without deleting it, and before it
  // goes out of scope.
  row->Reset();
  EXPECT_EQ(row->GetCount(), 0);
}

TEST_F(BoxesTest, TilesFillLinesOfFourAndOpenOnlyWebAddresses) {
  channel::SectionStruct section{.displayTitle = "1"};
  section.sectionContents.resize(9);
  section.sectionContents[0].targetId = "zelkjump://webview?url=file%3A%2F%2F%2Fbin%2Fsh";
  section.sectionContents[8].targetId = "zelkjump://webview?url=https%3A%2F%2Fexample.test%2F";
  stage_->Resize({1600, 700});
  auto* row = list_->Emplace<CHCacheMagicCubeCardBox>();
  row->SetMargin({.left = 152});
  row->SetCardData(section);
  row->SetChildItemSize({});
  test::Settle();

  std::vector<ui::Control*> tiles;
  ui::ForEachControl(*row, [&](ui::Control& control) {
    if (control.GetName() == "poster") tiles.push_back(&control);
  });
  ASSERT_EQ(tiles.size(), 9u);
  // Nine tiles make lines of 4, 4 and 1. A step is 351 across (335 + 16) and 108 down (92 + 16),
  // so the last line ends at 48 + 216 + 92 = 356, and 48 more below it give 404.
  EXPECT_EQ(row->GetHeight(), 404);
  EXPECT_EQ(tiles[3]->GetPos(), ui::Rect::At({152 + 3 * 351, 48}, {335, 92}));
  EXPECT_EQ(tiles[8]->GetPos(), ui::Rect::At({152, 48 + 2 * 108}, {335, 92}));

  test::Click(tiles[0]);
  test::Click(tiles[8]);
  EXPECT_FALSE(CCustomBaseBox::DoTargetAction("browser", "/bin/sh", ""));
  // The list must match exactly, so the file address of the first tile and the direct call have
  // launched nothing.
  EXPECT_THAT(Launched(), ElementsAre(os::Command{"xdg-open", {"https://example.test/"}}));
}

TEST_F(BoxesTest, AChannelPageOnItsOwnShowsTheCardRowsOnly) {
  auto* page = ui::Window::Create(std::make_unique<CChannelPageWindow>(), {});
  ASSERT_TRUE(page);
  const auto* list = page->Find<ui::ListBox>("client");
  page->RequestChannelPageData(local_service::demo::kHomeChannel);
  ASSERT_TRUE(test::WaitFor([&] { return list->GetCount() > 0; }));
  // Read as soon as the first row is seen, so the rows have to be added in one go.
  EXPECT_EQ(list->GetCount(), 7);
  EXPECT_TRUE(list->GetItems<CHCacheMagicCubeCardBox>().empty());
}

TEST_F(BoxesTest, ACardResumesTheEpisodeThatWasWatchedLast) {
  const std::string episode = std::to_string(EpisodeId(kFreeDrama, 3));
  // The card carries only the drama's id; the third episode can come from nowhere but this history
  // entry.
  local_data::AddHistory({.seasonId = std::to_string(kFreeDrama), .episodeId = episode});
  list_->Emplace<CAlbumBox>()->SetAlbumData({.dramaId = kFreeDrama, .title = u"看到一半"});
  test::Click(u"看到一半");
  EXPECT_TRUE(WaitForRequest("episode=" + episode));
}

TEST_F(BoxesTest, ASmallCardCutsItsTitleAndPrefersItsOwnAddress) {
  auto* card = list_->Emplace<CHSmallAlbumBox>(CHSmallAlbumBox::Kind::kSidePanel);
  card->SetAlbumData({.title = WString(16, u'长')});
  EXPECT_EQ(card->Find("title")->GetText(), WString(16, u'长'));
  card->SetAlbumData({.dramaId = kFreeDrama,
                      .title = WString(17, u'长'),
                      .playUrl = service().VideoUrl(kFreeDrama)});
  // Sixteen characters fit, the seventeenth turns into dots. Clicking by the cut text also proves
  // that it is what shows.
  test::Click(WString(16, u'长') + u"...");

  EXPECT_TRUE(WaitForRequest(service().VideoUrl(kFreeDrama)));
  // A card with an address of its own plays that one and reports season 0, although it has a drama
  // id too.
  EXPECT_EQ(WaitForUsageEvent("UM_Event_ContentClick")["UM_Key_SeasonID"], "0");
}

}  // namespace
