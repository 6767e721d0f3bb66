#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QvClient/data/channel/comment.h"
#include "QvClient/ui/catalogue/poster_request.h"
#include "platform/base/text.h"

namespace ui {
class Box;
class Control;
}  // namespace ui

// Where a comment's picture or its author's head is cached. The side panel's comment boxes share
// these files.
WString GetCommentPicturePath(std::string_view url);

// How a box lays out its pictures. The cells' looks are classes of the skin.
struct CommentPictureLook {
  int cell_width = 0;
  int cell_height = 0;
  // "comment_picture_link" where a click opens the picture.
  const char* cell_class = "comment_picture";
  // Empty cells fill the last row of three, and act as a click on the comment.
  bool placeholders = false;
};

// A look whose cells have the size of a class of the theme.
CommentPictureLook CommentPictureCells(std::string_view size_class);

// The pictures of one comment, in a grid three wide. Each comes through the poster loader, so a
// picture that several boxes show is downloaded once; one that fails keeps the error picture and
// is asked for again at the next layout, while the others go on. A box fills it, and calls Load
// whenever it is laid out. UI thread only.
class CCommentPictures {
 public:
  static constexpr std::size_t kMaxPictures = 9;
  // The grid's columns and the gap between its cells, the theme's, which its skins name too.
  static int Columns();
  static int Gap();
  static constexpr char kPlaceholderName[] = "UPLOAD_IMG_PLACEHOLDER";

  CCommentPictures() = default;
  CCommentPictures(const CCommentPictures&) = delete;
  CCommentPictures& operator=(const CCommentPictures&) = delete;

  // Makes one cell in `grid` for each of the first nine pictures and answers the grid's height,
  // 0 without pictures, when the grid is hidden. With `show_at_once` false, the grid shows with
  // its first picture. Forgets what the grid showed before.
  int Fill(ui::Box* grid, const std::vector<channel::CommentImageStruct>& pictures,
           const CommentPictureLook& look, bool show_at_once = true);
  void Clear();

  // Shows what is cached, and asks for the rest. Cheap while the downloads run.
  void Load();
  // Every picture is shown, or there is none.
  bool IsDone() const;
  std::size_t GetCount() const { return cells_.size(); }

  // A click on a placeholder cell.
  std::function<void()> on_placeholder_click;

  // Rows of three for `count` pictures.
  static int GridHeight(std::size_t count, int cell_height);

 private:
  struct Cell {
    channel::CommentImageStruct picture;
    ui::Control* control = nullptr;
    CPosterRequest request;
    bool shown = false;
  };

  void Apply(Cell& cell, const WString& path);
  bool OnCellClick(const Cell& cell);

  ui::Box* grid_ = nullptr;
  CommentPictureLook look_;
  std::vector<std::unique_ptr<Cell>> cells_;
};

// The head picture of a comment's author, cropped to a square.
class CCommentHead {
 public:
  // An empty URL counts as shown.
  void Set(ui::Control* head, const std::string& url, int size);
  void Load();
  bool IsDone() const { return done_; }

 private:
  ui::Control* head_ = nullptr;
  std::string url_;
  int size_ = 0;
  bool done_ = true;
  CPosterRequest request_;
};
