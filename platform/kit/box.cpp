/*
 * Keeps an ordered list of child controls, owned or borrowed, and passes layout, painting, hit
 * tests and window changes on to them. Insert is the way into the list; Unlink takes a child off
 * it, and Release then cuts the parent link and disposes of the child if it was owned. Child
 * positions ignore scrolling, so painting and hit tests add the child offset. Calls into children
 * may change the tree, so SetPos and OnWindowChanged walk a list of weak pointers instead of
 * children_.
 */
#include "platform/kit/box.h"

#include <QPainter>
#include <ranges>

#include "platform/kit/canvas.h"
#include "platform/kit/internal/attributes.h"
#include "platform/kit/internal/box_layout.h"
#include "platform/kit/internal/look.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/reaper.h"
#include "platform/kit/skin.h"

namespace ui {
namespace {

constexpr Color kHalfOpaque = 0x80000000;

Layout ParseLayout(std::string_view text) {
  return ParseChoice<Layout>(text, {{"stack", Layout::kStack},
                                    {"horizontal", Layout::kHorizontal},
                                    {"vertical", Layout::kVertical},
                                    {"tile", Layout::kTile}});
}

}  // namespace

Box::~Box() {
  // All are cut loose first: deleting one may delete a pool that holds another.
  std::vector<std::unique_ptr<Control>> owned;
  for (const Child& child : std::exchange(children_, {})) {
    child.control->parent_ = nullptr;
    if (child.owned) {
      owned.emplace_back(child.control);
    } else {
      child.control->OnWindowChanged();
    }
  }
}

void Box::AddUnowned(Control* child) {
  Insert(child, std::ssize(children_), false);
}

void Box::AddUnownedAt(Control* child, int index) {
  Insert(child, index, false);
}

// Puts a child in the list, taking it from its old parent first. The index counts without the
// child: moving A to index 2 in A, B, C gives B, C, A. An index outside the list is clamped to its
// nearest end.
void Box::Insert(Control* child, int index, bool owned) {
  if (!child) return;
  const bool was_in_window = child->GetWindow();
  // A child that another box owned has no other owner, so the ownership moves along.
  if (child->parent_) owned |= child->parent_->Unlink(child);
  index = std::clamp<int>(index, 0, std::ssize(children_));
  children_.insert(children_.begin() + index, {child, owned});
  child->parent_ = this;
  RequestLayout();
  // Also needed when the child has left a window for a box that is in none.
  if (was_in_window || GetWindow()) child->OnWindowChanged();
}

// The part is not entered in children_, so none of the loops over the children reaches it.
void Box::AdoptPart(Control& part) {
  part.float_ = true;
  part.parent_ = this;
}

// Leaves parent_ as it is, for Insert or Release to set. False also means that the child was not
// found, so Remove and Detach look it up first.
bool Box::Unlink(const Control* child) {
  const auto found = std::ranges::find(children_, child, &Child::control);
  if (found == children_.end()) return false;
  const bool owned = found->owned;
  children_.erase(found);
  RequestLayout();
  return owned;
}

// Expects a child that is already off the list. An owned one loses its callbacks now but is
// deleted later, as one of its own handlers may be what is removing it.
void Box::Release(Child child) {
  child.control->parent_ = nullptr;
  if (GetWindow()) child.control->OnWindowChanged();
  if (!child.owned) return;
  Retire(*child.control);
  Reaper::DeleteSoon(std::unique_ptr<Control>(child.control));
}

void Box::Retire(Control& control) {
  control.CancelWeakCallbacks();
  const auto* box = dynamic_cast<Box*>(&control);
  if (!box) return;
  // Borrowed children outlive this control, so they keep their callbacks.
  for (const Child& child : box->children_) {
    if (child.owned) Retire(*child.control);
  }
}

bool Box::Remove(Control* child) {
  if (GetItemIndex(child) < 0) return false;
  Release({child, Unlink(child)});
  return true;
}

bool Box::RemoveAt(int index) {
  return Remove(GetItemAt(index));
}

void Box::RemoveAll() {
  if (children_.empty()) return;
  // The list is emptied before the first child is told, so whatever a child adds in response goes
  // into the new list and stays.
  for (const Child& child : std::exchange(children_, {})) Release(child);
  RequestLayout();
}

std::unique_ptr<Control> Box::Detach(Control* child) {
  if (GetItemIndex(child) < 0) return nullptr;
  const bool owned = Unlink(child);
  // Passed as not owned, so that Release neither ends the child's weak pointers nor has it
  // deleted.
  Release({child, false});
  return std::unique_ptr<Control>(owned ? child : nullptr);
}

Control* Box::GetItemAt(int index) const {
  return index >= 0 && index < std::ssize(children_) ? children_[index].control : nullptr;
}

int Box::GetItemIndex(const Control* child) const {
  const auto found = std::ranges::find(children_, child, &Child::control);
  return found == children_.end() ? -1 : found - children_.begin();
}

Box* Box::LoadContent(std::string_view skin_file) {
  RemoveAll();
  // If BuildSkin gives null, Insert ignores it and Add hands the null back.
  return Add(BuildSkin(skin_file, GetWindow()));
}

void Box::SetAttribute(std::string_view name, std::string_view value) {
  static constexpr Attribute<Box> kAttributes[] = {
      {"padding", [](auto& b, auto v) { b.SetPadding(ParseInsets(v)); }},
      {"childmargin", [](auto& b, auto v) { b.SetChildMargin(ParseInt(v)); }},
      {"columns", [](auto& b, auto v) { b.SetColumns(ParseInt(v)); }},
      {"itemsize", [](auto& b, auto v) { b.SetTileSize(ParseSize(v)); }},
      {"layout", [](auto& b, auto v) { b.SetForLayout(b.layout_, ParseLayout(v)); }},
      {"justify", [](auto& b, auto v) { b.SetForLayout(b.justify_, ParseAlign(v)); }},
  };
  if (!ApplyAttribute(kAttributes, *this, name, value)) Control::SetAttribute(name, value);
}

void Box::SetPos(const Rect& rect) {
  Control::SetPos(rect);
  const BoxLayout::Result layout = BoxLayout(*this).Arrange(rect);
  extent_ = layout.extent;
  // Placing one child may remove or delete another.
  std::vector<nbase::WeakPtr<Control>> children;
  children.reserve(layout.placements.size());
  for (const auto& placement : layout.placements) children.emplace_back(placement.control);
  for (std::size_t i = 0; i < children.size(); ++i) {
    // The parent test catches a child that is still alive but has moved to another box meanwhile.
    if (children[i] && children[i]->parent_ == this) children[i]->SetPos(layout.placements[i].rect);
  }
}

int Box::GetContentWidth() const {
  return BoxLayout(*this).GetContentWidth();
}

int Box::GetContentHeight(int width) const {
  return BoxLayout(*this).GetContentHeight(width);
}

Point Box::OffsetOf(const Control& child) const {
  return child.float_ ? Point() : GetChildOffset();
}

// One visible, opaque child that fills exactly this rectangle, unshifted, is enough. Several that
// cover it only together do not count.
bool Box::IsOpaque() const {
  return Control::IsOpaque() || std::ranges::any_of(children_, [this](const Child& child) {
           const Control& control = *child.control;
           return control.visible_ && control.pos_ == GetPos() && OffsetOf(control) == Point() &&
                  control.IsOpaque();
         });
}

bool Box::StopsPointer() const {
  // The alpha is the top byte, so comparing whole colours decides by alpha alone: 0x80000000 stops
  // the pointer, 0x7FFFFFFF does not.
  return Control::StopsPointer() || look().FindColor(Look::kBackground).value_or(0) >= kHalfOpaque;
}

Control* Box::HitTest(Point point) {
  if (!IsVisible() || !GetPos().Contains(point)) return nullptr;
  // Backwards, since later children lie on top. With the children scrolled by 40, a point at y =
  // 10 is tested as y = 50, where the child's own position has it. Points outside the box were
  // turned away above, so clipped parts cannot be hit.
  for (const Child& child : children_ | std::views::reverse) {
    if (Control* hit = child.control->HitTest(point + OffsetOf(*child.control))) return hit;
  }
  return Control::HitTest(point);
}

void Box::PaintChildren(Canvas& canvas) {
  const Rect dirty = canvas.dirty().Intersected(GetPos());
  const Point scrolled = GetChildOffset();
  QPainter& painter = canvas.painter();
  for (const auto& [child, owned] : children_) {
    const Point offset = child->float_ ? Point() : scrolled;
    const Rect child_dirty = dirty.Moved(offset);
    if (!child->visible_ || !child->pos_.Intersects(child_dirty)) continue;
    Canvas child_canvas(painter, child_dirty);
    // A child that is neither shifted nor sticking out needs no clip or translation, which saves
    // the painter's save and restore.
    if (offset == Point() && GetPos().Contains(child->pos_)) {
      child->Paint(child_canvas);
      continue;
    }
    painter.save();
    // The clip comes before the translation because `dirty` is in the box's coordinates. With an
    // offset of 40, a dirty range of 0 to 100 becomes 40 to 140 for the child, and the translation
    // by -40 brings its drawing back.
    painter.setClipRect(ToQt(dirty), Qt::IntersectClip);
    painter.translate(-ToQt(offset));
    child->Paint(child_canvas);
    painter.restore();
  }
}

// Searches depth first, so the box itself wins over its contents, and an earlier child with all
// its contents over a later one.
Control* Box::FindByName(std::string_view name) {
  if (GetName() == name) return this;
  for (const Child& child : children_) {
    if (Control* found = child.control->FindByName(name)) return found;
  }
  return nullptr;
}

void Box::OnWindowChanged() {
  // A child's Init may change the list.
  std::vector<nbase::WeakPtr<Control>> children;
  for (const Child& child : children_) children.emplace_back(child.control);
  for (const auto& child : children) {
    if (child && child->parent_ == this) child->OnWindowChanged();
  }
  Control::OnWindowChanged();
}

void ForEachControl(Control& root, const std::function<void(Control&)>& visit) {
  visit(root);
  const auto* box = dynamic_cast<Box*>(&root);
  // The qualified calls bypass overrides, so the walk covers the real children even where a
  // derived class counts its items differently. For a control that is no box, the null pointer
  // ends the loop at once.
  for (int i = 0; box && i < box->Box::GetCount(); ++i)
    ForEachControl(*box->Box::GetItemAt(i), visit);
}

}  // namespace ui
