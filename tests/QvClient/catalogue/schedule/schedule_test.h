#pragma once

#include "tests/support/client/client_test.h"

// Shared by the tests of the upcoming page and of the calendar.
class ScheduleTest : public test::EditionsTest {
 protected:
  static constexpr int kNavigatorWidth = 144;

  void ResizePage(int width, int height) {
    ui::Window::FromHandle(main_window())->Resize({kNavigatorWidth + width, height});
    test::Settle();
  }

  // Turns the wheel down at the end of the list, beside the pictures.
  static void WheelAtEnd(ui::ListBox& list) {
    list.SetScrollPosY(list.GetScrollRange().y);
    const ui::Point point = test::PointIn(&list, 0.95, 0.5);
    test::Wheel(point, -1);
    test::Wheel(point, -1);
  }

  // The values of a query key in all such requests so far.
  std::vector<std::string> Sent(std::string_view path, const std::string& key) {
    std::vector<std::string> values;
    for (const auto& request : service().Requests(path)) values.push_back(request.Param(key));
    return values;
  }

  // Clicks a button that needs a sign-in, and closes the login window that must then appear.
  static void ExpectLoginWindowFrom(ui::Control* button) {
    const auto find = [] { return test::FindWindow(EditionName("LoginUI")); };
    const auto appeared = std::make_shared<bool>(false);
    test::When([=] { return find() != nullptr; },
               [=] {
                 *appeared = true;
                 test::PressKey(VK_ESCAPE);
               });
    test::Click(button);
    EXPECT_TRUE(test::WaitFor([&] { return *appeared && !find(); }));
  }
};
