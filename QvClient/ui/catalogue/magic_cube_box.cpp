/*
 * Lays out picture tiles in lines that share the window's width, and opens a tile's target on a
 * click. The row adds a tile to its last line, or to a new one when that is full, and only then
 * gives it its album. Layout starts the picture's load, and the picture is cropped when it
 * arrives. SetChildItemSize works out one size for all tiles and then the row's own height, so it
 * has to run again after tiles are added or the window changes its width.
 */
#include "QvClient/ui/catalogue/magic_cube_box.h"

#include "QvClient/ui/catalogue/poster_cache.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

// The tiles' figures, the theme's: how many a line holds, the gap between two, the padding on
// each side, and a tile's size before the window's width is known.
int Figure(std::string_view name) {
  return ui::GetClassFigure("magic_cube", name);
}

ui::Size DefaultTileSize() {
  return {Figure("width"), Figure("height")};
}

int TileHeight(int width) {
  return static_cast<int>(width * ui::GetClassNumber("magic_cube", "heightratio"));
}

}  // namespace

bool CMagicCubeBox::InitBox() {
  if (!LoadSkin() || !Require("poster", poster_)) return false;
  SetFixedSize(DefaultTileSize());
  return true;
}

bool CMagicCubeBox::BindEvents() {
  poster_->AttachClick(nbase::Bind(&CMagicCubeBox::OnPosterClick, this));
  return true;
}

void CMagicCubeBox::SetAlbumData(const channel::AlbumStruct& album) {
  if (IsInitialized()) album_ = album;
}

void CMagicCubeBox::SetItemSize(ui::Size size) {
  SetFixedSize({size.width, TileHeight(size.width)});
}

void CMagicCubeBox::SetPos(const ui::Rect& rect) {
  CCustomBaseBox::SetPos(rect);
  // Comes after the base class has placed the tile, because ApplyPosterFile crops to the poster's
  // laid-out size.
  if (!poster_loaded_) HandlePosterImage();
}

void CMagicCubeBox::HandlePosterImage() {
  poster_request_.Load(album_.icon + kPosterW400, GetAlbumCachePath(album_.icon),
                       std::bind_front(&CMagicCubeBox::ApplyPosterFile, this));
}

void CMagicCubeBox::ApplyPosterFile(const WString& path) {
  poster_->SetBkImage(GenerateCropImgAttr(path, poster_->GetWidth(), poster_->GetHeight()));
  poster_loaded_ = true;
}

void CMagicCubeBox::OnPosterClick() {
  HandleJumpUrl(album_.targetId, "");
}

void CMagicCubeBox::Reset() {
  poster_request_.Cancel();
  poster_loaded_ = false;
  album_ = {};
  if (IsInitialized()) poster_->SetBkImage({});
  CCustomBaseBox::Reset();
}

bool CHCacheMagicCubeCardBox::InitBox() {
  if (!InitFrame() || !Require("magic_cube_container", grid_)) return false;
  grid_->SetChildMargin(Figure("gap"));
  return true;
}

// Only the last line can have room, since a new one is begun only when that is full. With four to
// a line, the fifth tile opens the second line.
ui::Box* CHCacheMagicCubeCardBox::GetLineWithRoom() {
  const std::vector<ui::HBox*> lines = grid_->GetItems<ui::HBox>();
  if (!lines.empty() && lines.back()->GetCount() < Figure("perline")) return lines.back();

  ui::HBox* line = grid_->Emplace<ui::HBox>();
  line->SetFixedHeight(Figure("height"));
  line->SetChildMargin(Figure("gap"));
  return line;
}

bool CHCacheMagicCubeCardBox::AddAlbum(const channel::AlbumStruct& album) {
  if (!IsInitialized()) return false;
  // The tile must be in the line before it gets its album: SetAlbumData drops the data of a tile
  // that is not initialised.
  GetLineWithRoom()->Emplace<CMagicCubeBox>()->SetAlbumData(album);
  return true;
}

void CHCacheMagicCubeCardBox::ClearItems() {
  if (IsInitialized()) grid_->RemoveAll();
}

void CHCacheMagicCubeCardBox::SetChildItemSize(ui::Size /*card_size*/) {
  if (!IsInitialized() || !GetWindow()) return;
  const int room =
      GetWindow()->GetSize().width - GetMargin().Horizontal() - 2 * Figure("sidepadding");
  // Gaps lie only between tiles. With a room of 1000, four tiles and gaps of 10, each gets 970 / 4
  // = 242, and the remainder stays empty.
  const int width = (room - (Figure("perline") - 1) * Figure("gap")) / Figure("perline");
  if (width < 1) return;

  const ui::Size tile_size = {width, TileHeight(width)};
  for (ui::HBox* line : grid_->GetItems<ui::HBox>()) {
    line->SetFixedHeight(tile_size.height);
    for (CMagicCubeBox* tile : line->GetItems<CMagicCubeBox>()) tile->SetItemSize(tile_size);
  }
  // An empty grid keeps the height of one line. Three lines of 100 with gaps of 10 make 320.
  const int lines = std::max(1, grid_->GetCount());
  const int grid_height = lines * tile_size.height + (lines - 1) * Figure("gap");
  grid_->SetFixedHeight(grid_height);
  FitToContent(grid_height);
}
