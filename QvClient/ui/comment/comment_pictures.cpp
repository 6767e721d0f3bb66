/*
 * Lays a comment's pictures out in a grid of buttons and fills them as the downloads arrive. Fill
 * builds the cells and fixes the grid's height without fetching anything; Load then requests the
 * cells not yet shown, and Apply puts an arrived file on its button. A cell's shown flag carries
 * the state between them: Load skips such a cell, IsDone checks for it and a click sends a path
 * only once it is set. The head picture follows the same order, Set before Load.
 */
#include "QvClient/ui/comment/comment_pictures.h"

#include <algorithm>

#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/controls.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

constexpr char kPlaceholderClass[] = "comment_picture_placeholder";

}  // namespace

WString GetCommentPicturePath(std::string_view url) {
  return GetAlbumCachePath(url, kCommentPictureKey);
}

CommentPictureLook CommentPictureCells(std::string_view size_class) {
  return {.cell_width = ui::GetClassFigure(size_class, "width"),
          .cell_height = ui::GetClassFigure(size_class, "height")};
}

int CCommentPictures::Columns() {
  return ui::GetClassFigure("comment_pictures", "columns");
}

int CCommentPictures::Gap() {
  return ui::GetClassFigure("comment_pictures", "gap");
}

int CCommentPictures::GridHeight(std::size_t count, int cell_height) {
  const auto columns = static_cast<std::size_t>(Columns());
  // Rounds up to whole rows and drops the gap after the last one. With 3 columns, 7 pictures make
  // (7 + 2) / 3 = 3 rows, and cells of 100 with a gap of 5 give 3 * 105 - 5 = 310. The column
  // count must not be 0.
  const int rows = static_cast<int>((count + columns - 1) / columns);
  return rows == 0 ? 0 : rows * (cell_height + Gap()) - Gap();
}

int CCommentPictures::Fill(ui::Box* grid, const std::vector<channel::CommentImageStruct>& pictures,
                           const CommentPictureLook& look, bool show_at_once) {
  Clear();
  grid_ = grid;
  look_ = look;
  if (!grid_) return 0;
  // Clear emptied the previous grid; this empties the new one, which may be another.
  grid_->RemoveAll();
  const std::size_t count = std::min(pictures.size(), kMaxPictures);
  grid_->SetVisible(count > 0 && show_at_once);
  if (count == 0) return 0;

  const std::string width = std::to_string(look.cell_width);
  const std::string height = std::to_string(look.cell_height);
  const auto add_cell = [&](const char* skin_class) {
    auto* control = grid_->Emplace<ui::Button>();
    control->SetAttribute("width", width);
    control->SetAttribute("height", height);
    control->SetAttribute("class", skin_class);
    return control;
  };
  for (std::size_t i = 0; i < count; ++i) {
    auto cell = std::make_unique<Cell>();
    cell->picture = pictures[i];
    cell->picture.localPath = GetCommentPicturePath(cell->picture.url);
    cell->control = add_cell(look.cell_class);
    // The raw pointer stays good while cells_ grows, because each cell is allocated on its own.
    cell->control->AttachClick([this, raw = cell.get()] { return OnCellClick(*raw); });
    cells_.push_back(std::move(cell));
  }
  const auto columns = static_cast<std::size_t>(Columns());
  // With 3 columns, 4 pictures are padded to 4 + 3 - 1 = 6 cells, while 6 need none. The padding
  // completes a row already begun, so the height below is taken from count.
  const std::size_t padded =
      look.placeholders && count % columns ? count + columns - count % columns : count;
  for (std::size_t i = count; i < padded; ++i) {
    ui::Control* placeholder = add_cell(kPlaceholderClass);
    placeholder->SetName(kPlaceholderName);
    placeholder->AttachClick([this] {
      if (on_placeholder_click) on_placeholder_click();
    });
  }
  const int grid_height = GridHeight(count, look.cell_height);
  grid_->SetFixedHeight(grid_height);
  return grid_height;
}

void CCommentPictures::Clear() {
  // The cells go with the grid's children; their requests with them.
  cells_.clear();
  if (grid_) grid_->RemoveAll();
  grid_ = nullptr;
}

void CCommentPictures::Load() {
  for (const auto& cell : cells_) {
    if (cell->shown) continue;
    // A URL without a dot names no picture, and has no cache name.
    if (cell->picture.localPath.empty()) {
      cell->shown = true;
      continue;
    }
    Cell* raw = cell.get();
    cell->request.Load(cell->picture.url + kPosterW400, cell->picture.localPath,
                       [this, raw](const WString& path) { Apply(*raw, path); });
  }
}

bool CCommentPictures::IsDone() const {
  return std::ranges::all_of(cells_, [](const auto& cell) { return cell->shown; });
}

void CCommentPictures::Apply(Cell& cell, const WString& path) {
  cell.shown = true;
  if (grid_ && !grid_->IsVisible()) grid_->SetVisible(true);
  // Only a picture whose size the comment's data gives is cropped to the cell; otherwise the plain
  // path is set.
  const bool sized = cell.picture.width > 0 && cell.picture.height > 0;
  cell.control->SetAttribute("normalimage", sized ? CCustomBaseBox::GenerateCropImgAttr(
                                                        path, look_.cell_width, look_.cell_height)
                                                  : nbase::WideToUtf8(path));
  cell.control->SetDataID(nbase::WideToUtf8(path));
}

bool CCommentPictures::OnCellClick(const Cell& cell) {
  ui::Window* window = cell.control->GetWindow();
  if (!window) return false;
  // Empty while the picture has not come: the side panel then shows nothing.
  ui::PostMessage(window->GetHWND(), {.id = UWM_COMMENT_SHOW_IMAGE,
                                      .payload = cell.shown ? cell.picture.localPath : WString()});
  return true;
}

void CCommentHead::Set(ui::Control* head, const std::string& url, int size) {
  // Stops a request for the former author from painting its picture on the new head.
  request_.Cancel();
  head_ = head;
  url_ = url;
  size_ = size;
  // A URL that yields no cache name counts as done too, so that Load never asks for it.
  done_ = url.empty() || GetCommentPicturePath(url).empty();
}

void CCommentHead::Load() {
  if (done_ || !head_) return;
  request_.Load(url_ + kPosterW100, GetCommentPicturePath(url_), [this](const WString& path) {
    head_->SetAttribute("normalimage", CCustomBaseBox::GenerateCropImgAttr(path, size_, size_));
    done_ = true;
  });
}
