#include "platform/kit/skin.h"

#include "platform/kit/controls.h"
#include "platform/kit/internal/theme_store.h"
#include "platform/kit/window.h"

namespace ui {
namespace {

constexpr int kMaxIncludeDepth = 8;

template <typename T, auto... kArgs>
std::unique_ptr<Control> Make() {
  return std::make_unique<T>(kArgs...);
}

constexpr std::pair<std::string_view, std::unique_ptr<Control> (*)()> kElements[] = {
    {"Control", Make<Control>},
    {"Label", Make<Label>},
    {"Button", Make<Button>},
    {"CheckBox", Make<CheckBox>},
    {"Option", Make<Option>},
    {"Progress", Make<Progress>},
    {"Slider", Make<Slider>},
    {"RichEdit", Make<RichEdit>},
    {"Box", Make<Box>},
    {"HBox", Make<HBox>},
    {"VBox", Make<VBox>},
    {"TileBox", Make<TileBox>},
    {"ButtonBox", Make<ButtonBox>},
    {"OptionBox", Make<OptionBox>},
    {"ListBox", Make<ListBox>},
    {"HListBox", Make<ListBox, Layout::kHorizontal>},
};

// Builds one file.
class SkinBuilder {
 public:
  SkinBuilder(std::string_view file, Window* window, int depth)
      : file_(file), window_(window), depth_(depth) {}

  std::unique_ptr<Box> Build() const {
    const SkinNode* skin = ThemeStore::Get().LoadSkin(file_);
    if (!skin) return nullptr;
    const SkinNode& node = skin->children.front();
    std::unique_ptr<Control> root = BuildNode(node);
    if (root && !dynamic_cast<Box*>(root.get())) return Fail(node, "is not a box");
    return std::unique_ptr<Box>(static_cast<Box*>(root.release()));
  }

 private:
  std::unique_ptr<Control> BuildNode(const SkinNode& node) const {
    const bool is_include = node.element == "Include";
    std::unique_ptr<Control> control = is_include ? Include(node) : Create(node);
    if (!control) return nullptr;
    for (const auto& [name, value] : node.attributes) {
      if (!is_include || name != "source") control->SetAttribute(name, value);
    }
    for (const SkinNode& child_node : node.children) {
      auto* box = dynamic_cast<Box*>(control.get());
      if (!box) return Fail(node, "cannot have children");
      std::unique_ptr<Control> child = BuildNode(child_node);
      if (!child) return nullptr;
      box->Add(std::move(child));
    }
    return control;
  }

  std::unique_ptr<Control> Include(const SkinNode& node) const {
    if (depth_ == kMaxIncludeDepth) return Fail(node, "is nested too deeply");
    return SkinBuilder(node.Get("source"), window_, depth_ + 1).Build();
  }

  std::unique_ptr<Control> Create(const SkinNode& node) const {
    for (const auto& [element, make] : kElements) {
      if (element == node.element) return make();
    }
    std::unique_ptr<Control> control = window_ ? window_->CreateControl(node.element) : nullptr;
    if (!control) return Fail(node, "is unknown");
    return control;
  }

  std::nullptr_t Fail(const SkinNode& node, std::string_view reason) const {
    LOG(ERROR) << file_ << ":" << node.line << ": <" << node.element << "> " << reason;
    return nullptr;
  }

  const std::string_view file_;
  Window* const window_;
  const int depth_;
};

}  // namespace

std::unique_ptr<Box> BuildSkin(std::string_view file, Window* window) {
  return SkinBuilder(file, window, 0).Build();
}

}  // namespace ui
