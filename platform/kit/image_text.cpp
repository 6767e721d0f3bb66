/*
 * Turns image texts into drawing recipes and back. MakeImageText() quotes a path and its options,
 * doubling the quotes inside them; ImageRecipe::Parse() undoes this with TakeQuoted() and looks
 * each option up in kOptions. Place() works out where in a given rectangle the picture goes.
 */
#include "platform/kit/image_text.h"

#include "platform/kit/internal/attributes.h"
#include "platform/kit/internal/image_cache.h"
#include "platform/kit/internal/image_recipe.h"

namespace ui {
namespace {

// Both "source" and "source2" set the same field, so the later one in a text wins.
constexpr Attribute<ImageRecipe> kOptions[] = {
    {"file", [](auto& s, auto v) { s.file = v; }},
    {"dest", [](auto& s, auto v) { s.dest = ParseRect(v); }},
    {"source", [](auto& s, auto v) { s.source = ParseRect(v); }},
    {"source2", [](auto& s, auto v) { s.source = ParseRect(v); }},
    {"corner", [](auto& s, auto v) { s.corner = ParseInsets(v); }},
    {"padding", [](auto& s, auto v) { s.padding = ParseInsets(v); }},
    {"size", [](auto& s, auto v) { s.size = ParseSize(v); }},
    {"halign", [](auto& s, auto v) { s.halign = ParseAlign(v); }},
    {"valign", [](auto& s, auto v) { s.valign = ParseAlign(v); }},
    {"color", [](auto& s, auto v) { s.tint = ParseColor(v); }},
    {"smooth", [](auto& s, auto v) { s.smooth = v != "false"; }},
    {"fit",
     [](auto& s, auto v) {
       s.fit = ParseChoice<Fit>(
           v, {{"stretch", Fit::kStretch}, {"cover", Fit::kCover}, {"contain", Fit::kContain}});
     }},
};

// Reads up to the closing quote, and takes what it read off `text`.
std::string TakeQuoted(std::string_view& text) {
  // A doubled quote stands for one: from "it''s' fit=" this returns "it's" and leaves " fit=".
  // Without a closing quote, everything is taken.
  std::string value;
  while (!text.empty()) {
    const bool doubled = text.starts_with("''");
    const char letter = text.front();
    text.remove_prefix(doubled ? 2 : 1);
    if (letter == '\'' && !doubled) break;
    value += letter;
  }
  return value;
}

std::string Quoted(std::string_view value) {
  std::string text = "'";
  for (const char letter : value) text.append(letter == '\'' ? 2 : 1, letter);
  return text + "'";
}

template <typename Edges>
std::string QuotedEdges(const Edges& edges) {
  return Quoted(std::to_string(edges.left) + ',' + std::to_string(edges.top) + ',' +
                std::to_string(edges.right) + ',' + std::to_string(edges.bottom));
}

}  // namespace

ImageRecipe ImageRecipe::Parse(std::string_view text) {
  // Anything without this exact start is a bare path, even if it holds spaces or quotes.
  if (!text.starts_with("file='")) return {.file = std::string(text)};
  ImageRecipe recipe;
  for (auto equals = text.find("='"); equals != text.npos; equals = text.find("='")) {
    std::string_view name = text.substr(0, equals);
    name.remove_prefix(name.rfind(' ') + 1);
    text.remove_prefix(equals + 2);
    // TakeQuoted() consumes the value of an unknown option too, so a "='" inside a value is never
    // mistaken for the start of another option.
    const bool known = ApplyAttribute(kOptions, recipe, name, TakeQuoted(text));
    LOG_IF(WARNING, !known) << "unknown image option " << name;
  }
  return recipe;
}

Rect ImageRecipe::Place(const Rect& rect) const {
  // dest is relative to the rectangle's top left corner and overrides padding, size and alignment.
  if (dest) return dest->Moved(rect.TopLeft());
  const Rect area = rect.Deflated(padding);
  // For 0,0,100,50 with a padding of 10 on each side, the area is 10,10,90,40; a centred size of
  // 20 by 10 then lands at 40,20,60,30.
  return size.IsEmpty() ? area : AlignedRect(area, size, halign, valign);
}

std::string MakeImageText(const ImageText& path, const ImageOptions& options) {
  if (path.str().empty()) return {};
  std::string text = "file=" + Quoted(path.str());
  if (options.dest) text += " dest=" + QuotedEdges(*options.dest);
  if (options.source) text += " source2=" + QuotedEdges(*options.source);
  if (options.corner) text += " corner=" + QuotedEdges(*options.corner);
  if (options.cover) text += " fit='cover'";
  if (!options.smooth) text += " smooth='false'";
  if (!options.color.empty()) text += " color=" + Quoted(options.color);
  return text;
}

Size GetImageSize(const ImageText& path) {
  const auto file = ImageCache::Get().Probe(path.str());
  return file ? file->size : Size();
}

}  // namespace ui
