#pragma once

#include "tests/support/client/client_test.h"

// A running client, and beside it an empty window of 1000 x 700 for the boxes under test.
class StageTest : public test::ClientTest {
 protected:
  explicit StageTest(const Edition& edition = kEditionB) : ClientTest(edition) {
    Start();
    test::Click(u"短剧");  // An empty channel, which asks for no pictures of its own.
    stage_ = OpenWindow(ui::WindowKind::kTopLevel, nullptr);
    stage_->SetRect(ui::Rect::At({50, 60}, {1000, 700}));
    stage_->Show(ui::Activation::kTakeFocus);
    list_ = stage_->GetRoot()->Emplace<ui::ListBox>();
  }

  static ui::Window* OpenWindow(ui::WindowKind kind, HWND parent) {
    return ui::Window::Create(std::make_unique<BlankWindow>(), {.kind = kind, .parent = parent});
  }

  ui::Window* stage_ = nullptr;
  ui::ListBox* list_ = nullptr;

 private:
  class BlankWindow : public ui::Window {
    std::string GetWindowClassName() const override { return "Stage"; }
  };
};
