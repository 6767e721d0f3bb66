/*
 * Keeps a control's colours and images as a short list of entries, one for each layer and state
 * that was set, and paints from it. Values arrive as text: SetAttribute turns a name into a slot,
 * Store parses and keeps the value, and Set asks the owner for a repaint and, where needed, a
 * layout. Painting reads the same list through Find, which falls back from the wanted state to
 * more general ones.
 */
#include "platform/kit/internal/look.h"

#include <array>
#include <map>

#include "platform/kit/canvas.h"
#include "platform/kit/internal/attributes.h"

namespace ui {
namespace {

using enum State;
using Slot = std::pair<Look::Layer, State>;

// One row for each state: its part of the attribute names, and the states whose entries may stand
// in for it, tried from left to right.
struct StateInfo {
  std::string_view name;
  std::array<State, 5> fallbacks;  // The rest is kNormal.
};

// In the order of State.
constexpr StateInfo kStates[] = {
    {"normal", {}},
    {"hot", {kHot}},
    {"pushed", {kPushed, kHot}},
    {"disabled", {kDisabled}},
    {"selectednormal", {kSelected}},
    {"selectedhot", {kSelectedHot, kSelected, kHot}},
    {"selectedpushed", {kSelectedPushed, kSelectedHot, kSelected, kHot}},
    {"selecteddisabled", {kSelectedDisabled, kDisabled, kSelected}},
};

// Several names can lead to one slot: "bordercolor" and "normalbordercolor" both set the normal
// border. Note that "forecolor" is the veil, while "forehotimage" belongs to kForeImage.
std::map<std::string, Slot, std::less<>> MakeSlotNames() {
  std::map<std::string, Slot, std::less<>> slots = {
      {"bkcolor", {Look::kBackground, kNormal}},    {"forecolor", {Look::kVeil, kNormal}},
      {"bordercolor", {Look::kBorder, kNormal}},    {"bkimage", {Look::kBackImage, kNormal}},
      {"coverimage", {Look::kCoverImage, kNormal}},
  };
  for (int index = 0; const StateInfo& info : kStates) {
    const std::string name(info.name);
    // The row number becomes the state, so a new State needs its row at the same position in
    // kStates.
    const auto state = static_cast<State>(index++);
    slots[name + "color"] = {Look::kFill, state};
    slots[name + "bordercolor"] = {Look::kBorder, state};
    slots[name + "textcolor"] = {Look::kText, state};
    slots[name + "iconcolor"] = {Look::kIcon, state};
    slots[name + "image"] = {Look::kStateImage, state};
    slots["fore" + name + "image"] = {Look::kForeImage, state};
  }
  return slots;
}

}  // namespace

// Returns false when the name is neither a slot nor one of the three plain attributes. The slot
// map is built once, at the first call, and shared by all looks.
bool Look::SetAttribute(std::string_view name, std::string_view value) {
  static const auto kSlots = MakeSlotNames();
  static constexpr Attribute<Look> kAttributes[] = {
      {"borderround", [](auto& l, auto v) { l.radius_ = ParseInt(v); }},
      {"bordersize", [](auto& l, auto v) { l.border_size_ = ParseInt(v); }},
      {"circleoutline", [](auto& l, auto v) { l.circle_ = ParseBool(v); }},
  };
  if (const auto slot = kSlots.find(name); slot != kSlots.end()) {
    Set(slot->second.first, slot->second.second, value);
    return true;
  }
  if (!ApplyAttribute(kAttributes, *this, name, value)) return false;
  owner_.RequestLayout();
  return true;
}

void Look::Set(Layer layer, State state, std::string_view text) {
  // Must be read before Store changes the entries, or the comparison below would see the new state
  // twice.
  const bool was_opaque = IsOpaque();
  if (!Store(layer, state, text)) return;
  // The layout pass decides whether the windows beneath are painted.
  if (IsOpaque() != was_opaque) owner_.RequestLayout();
  owner_.Invalidate();
}

// Tells whether anything changed, which spares the owner a needless repaint. Empty text erases the
// entry, and counts as a change only if there was one.
bool Look::Store(Layer layer, State state, std::string_view text) {
  const auto is_slot = [&](const Entry& e) { return e.layer == layer && e.state == state; };
  if (text.empty()) return std::erase_if(entries_, is_slot) > 0;
  const auto found = std::ranges::find_if(entries_, is_slot);
  Entry& entry = found != entries_.end() ? *found : entries_.emplace_back(Entry{layer, state});
  // Relies on the order of Layer: the image layers start at kBackImage, and all colours come
  // before it. An entry of an image layer gets its Image here, so PaintImage can use it without a
  // check.
  if (layer >= kBackImage) {
    if (!entry.image) entry.image = std::make_unique<Image>(&owner_);
    return entry.image->Set(std::string(text));
  }
  if (entry.color_text == text) return false;
  entry.color_text = text;
  entry.color = ParseColor(text);
  return true;
}

std::string Look::Get(Layer layer, State state) const {
  const Entry* entry = FindExactly(layer, state);
  if (!entry) return {};
  return entry->image ? entry->image->text() : entry->color_text;
}

void Look::SetRadius(int radius) {
  if (std::exchange(radius_, radius) != radius) owner_.RequestLayout();
}

const Look::Entry* Look::FindExactly(Layer layer, State state) const {
  for (const Entry& entry : entries_) {
    if (entry.layer == layer && entry.state == state) return &entry;
  }
  return nullptr;
}

// With entries for kHot and kNormal only, kSelectedHot tries kSelectedHot, then kSelected, and
// takes kHot. The unfilled places of each row are kNormal, so the search ends there, with the
// normal entry or null.
const Look::Entry* Look::Find(Layer layer, State state) const {
  for (const State candidate : kStates[static_cast<int>(state)].fallbacks) {
    const Entry* entry = FindExactly(layer, candidate);
    if (entry || candidate == kNormal) return entry;
  }
  return nullptr;
}

std::optional<Color> Look::FindColor(Layer layer, State state) const {
  const Entry* entry = Find(layer, state);
  return entry ? std::optional(entry->color) : std::nullopt;
}

bool Look::ReactsToPointer() const {
  return std::ranges::any_of(entries_, [](const Entry& entry) { return entry.state == kHot; });
}

// Colours carry alpha in their top byte, so only values from 0xFF000000 up cover fully; 0xFEFFFFFF
// does not. Rounded corners let the ground show through whatever the colour is.
bool Look::IsOpaque() const {
  return radius_ == 0 && !circle_ && FindColor(kBackground).value_or(0) >= 0xFF000000;
}

// Worked out at each call, so a circle follows the owner's size without being told of a change.
int Look::GetRadius() const {
  return circle_ ? std::max(owner_.GetWidth(), owner_.GetHeight()) : radius_;
}

// Goes from the bottom up: the fill covers the background, and the images cover both. A colour
// that is not set is painted as 0, which is fully transparent.
void Look::PaintBack(Canvas& canvas, State state) {
  for (const Layer layer : {kBackground, kFill}) {
    canvas.FillRect(owner_.GetPos(), FindColor(layer, state).value_or(0), GetRadius());
  }
  PaintImage(canvas, kBackImage, state);
  PaintImage(canvas, kStateImage, state);
}

// The border comes last, so neither veil nor cover image hides it. The veil is looked up for the
// normal state whatever the current one is.
void Look::PaintCover(Canvas& canvas, State state) {
  canvas.FillRect(owner_.GetPos(), FindColor(kVeil).value_or(0), GetRadius());
  PaintImage(canvas, kCoverImage, state);
  canvas.StrokeRect(owner_.GetPos(), FindColor(kBorder, state).value_or(0), border_size_,
                    GetRadius());
}

void Look::PaintImage(Canvas& canvas, Layer layer, State state) {
  if (const Entry* entry = Find(layer, state))
    entry->image->Draw(canvas, owner_.GetPos(), GetRadius());
}

}  // namespace ui
