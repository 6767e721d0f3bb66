#pragma once

#include "platform/kit/control.h"

namespace ui {

enum class Layout {
  kStack,  // Children lie over each other, each placed by its margin and alignment.
  kHorizontal,
  kVertical,
  kTile,  // Rows of equal cells.
};

// A control that holds others and clips them to itself. Later children lie over earlier ones;
// hidden ones take no room.
class Box : public Control {
 public:
  explicit Box(Layout layout = Layout::kStack) : layout_(layout) {}
  ~Box() override;

  // The box owns the child. Inside a window, the child's Init has run when these return.
  template <typename T>
  T* Add(std::unique_ptr<T> child) {
    return AddAt(std::move(child), static_cast<int>(children_.size()));
  }
  template <typename T>
  T* AddAt(std::unique_ptr<T> child, int index) {
    T* added = child.release();
    Insert(added, index, true);
    return added;
  }
  template <typename T, typename... Args>
  T* Emplace(Args&&... args) {
    return Add(std::make_unique<T>(std::forward<Args>(args)...));
  }

  // The caller stays the owner, as a pool does: the box never destroys this child. It is taken from
  // any box that showed it so far.
  void AddUnowned(Control* child);
  void AddUnownedAt(Control* child, int index);

  // An owned child is gone at once for weak pointers and callbacks, and deleted once no handler is
  // running. False when `child` is not in this box.
  virtual bool Remove(Control* child);
  bool RemoveAt(int index);
  void RemoveAll();
  // Removes a child and hands it over; null when the box did not own it.
  std::unique_ptr<Control> Detach(Control* child);

  virtual int GetCount() const { return static_cast<int>(children_.size()); }
  // Null outside the range.
  virtual Control* GetItemAt(int index) const;
  // -1 for a stranger.
  int GetItemIndex(const Control* child) const;
  // A copy of the list of those children that are a T.
  template <typename T = Control>
  std::vector<T*> GetItems() const {
    std::vector<T*> items;
    for (const Child& child : children_) {
      if (auto* item = dynamic_cast<T*>(child.control)) items.push_back(item);
    }
    return items;
  }

  // Replaces the children by the content of a skin file, built with the window's control factory.
  // Null, with the box left empty, when the file cannot be built.
  Box* LoadContent(std::string_view skin_file);

  Layout GetLayout() const { return layout_; }
  const Insets& GetPadding() const { return padding_; }
  void SetPadding(const Insets& padding) { SetForLayout(padding_, padding); }
  // The gap between neighbours.
  int GetChildMargin() const { return child_margin_; }
  void SetChildMargin(int gap) { SetForLayout(child_margin_, gap); }
  // Tiles. With 0 columns, as many as fit; a cell without a width shares the row, and one without
  // a height is as high as the row's highest child.
  void SetColumns(int columns) { SetForLayout(columns_, columns); }
  void SetTileSize(Size size) { SetForLayout(tile_size_, size); }

  void SetAttribute(std::string_view name, std::string_view value) override;
  void SetPos(const Rect& rect) override;
  int GetContentWidth() const override;
  int GetContentHeight(int width) const override;
  bool IsOpaque() const override;
  Control* HitTest(Point point) override;

 protected:
  void PaintChildren(Canvas& canvas) override;
  bool StopsPointer() const override;
  Control* FindByName(std::string_view name) override;
  void OnWindowChanged() override;

  // How far the children that do not float are moved up and to the left.
  virtual Point GetChildOffset() const { return {}; }
  // Whether the passive controls inside show this box's state.
  virtual bool SharesState() const { return false; }
  // What the children took in the last layout pass, with the padding.
  Size GetExtent() const { return extent_; }
  // Makes this box the parent of a floating control that is none of its children.
  void AdoptPart(Control& part);

 private:
  friend class BoxLayout;
  friend class Control;
  friend class ControlHost;

  struct Child {
    Control* control;
    bool owned;
  };

  void Insert(Control* child, int index, bool owned);
  // Takes the child off the list, and answers whether it was owned.
  bool Unlink(const Control* child);
  void Release(Child child);
  // Ends the weak pointers and callbacks of a control and of all that it owns.
  static void Retire(Control& control);
  Point OffsetOf(const Control& child) const;

  std::vector<Child> children_;
  Layout layout_;
  Align justify_ = Align::kStart;
  Insets padding_;
  int child_margin_ = 0;
  int columns_ = 0;
  Size tile_size_;
  Size extent_;
};

class HBox : public Box {
 public:
  HBox() : Box(Layout::kHorizontal) {}
};

class VBox : public Box {
 public:
  VBox() : Box(Layout::kVertical) {}
};

class TileBox : public Box {
 public:
  TileBox() : Box(Layout::kTile) {}
};

// Calls `visit` for `root` and everything inside it, parents first. It must not change the tree.
void ForEachControl(Control& root, const std::function<void(Control&)>& visit);

}  // namespace ui
