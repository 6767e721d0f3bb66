/*
 * Gives the kit's tests a window that keeps its messages and a fixture that opens windows from
 * skin text and notes events. The text goes to a numbered file, whose path the window hands to the
 * kit when it is created. All recorded events land in one list in the order they come, so a test
 * can compare the order across controls.
 */
#pragma once

#include <gmock/gmock.h>

#include "tests/support/ui/ui_test.h"

namespace ui {

// GoogleTest finds PrintTo through the namespace of the argument, so it has to stay in ui for
// failed checks to show the numbers.
inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
}

inline void PrintTo(Point point, std::ostream* out) {
  *out << point.x << ',' << point.y;
}

// Keeps the messages that it gets.
class TestWindow : public Window {
 public:
  explicit TestWindow(std::string skin) : skin_(std::move(skin)) {}

  std::string GetWindowClassName() const override { return "TestWindow"; }

  std::vector<Message> Got(UINT id) const {
    std::vector<Message> found = messages_;
    std::erase_if(found, [id](const Message& message) { return message.id != id; });
    return found;
  }

  // True consumes the message.
  std::function<bool(const Message&)> hook;

 private:
  std::string GetSkinPath() const override { return skin_; }

  LRESULT HandleMessage(const Message& message) override {
    // Kept before the hook is asked, so Got also finds the messages that the hook consumes.
    messages_.push_back(message);
    return hook && hook(message) ? 0 : Window::HandleMessage(message);
  }

  const std::string skin_;
  std::vector<Message> messages_;
};

class KitTest : public test::UiTest {
 protected:
  static constexpr Point kOrigin{100, 50};

  std::string WriteSkin(const std::string& content) {
    // A new number for each skin keeps a later window from overwriting the file of an earlier one.
    const auto path = test::Home() / ("skin" + std::to_string(++skins_) + ".xml");
    test::WriteFile(path, content);
    return path;
  }

  // A shown window of 400 x 300 at kOrigin.
  TestWindow* Open(const std::string& box, const std::string& attributes = "") {
    auto* window = Create("<Window size='400,300' " + attributes + ">" + box + "</Window>", {});
    window->Move(kOrigin);
    window->Show();
    test::Settle();
    return window;
  }

  // A shown window at `rect` of its parent.
  TestWindow* OpenIn(Window* parent, WindowKind kind, const Rect& rect,
                     const std::string& box = "<Box/>", const std::string& attributes = "") {
    auto* window = Create("<Window " + attributes + ">" + box + "</Window>",
                          {.kind = kind, .parent = parent->GetHWND()});
    // The rectangle counts from the parent's corner: {0, 0, 200, 200} in a parent at 100,50
    // becomes {100, 50, 300, 250}.
    window->SetRect(rect.Moved(parent->GetRect().TopLeft()));
    window->Show();
    test::Settle();
    return window;
  }

  TestWindow* Create(const std::string& skin, const WindowOptions& options) {
    // Gives null for a skin that is refused, so Open and OpenIn need a valid one.
    return Window::Create(std::make_unique<TestWindow>(WriteSkin(skin)), options);
  }

  // Notes "<name> <word>" in events_ for each such event.
  void Record(Control* control, std::initializer_list<std::pair<EventType, const char*>> words) {
    for (const auto& [type, word] : words) {
      // The note is put together now, so the handler does not need the control, which may be about
      // to go.
      control->Attach(type,
                      [this, note = control->GetName() + ' ' + word] { events_.push_back(note); });
    }
  }

  std::vector<std::string> TakeEvents() { return std::exchange(events_, {}); }

 private:
  int skins_ = 0;
  std::vector<std::string> events_;
};

}  // namespace ui
