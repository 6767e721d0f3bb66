#pragma once

#include <QBasicTimer>
#include <QObject>
#include <atomic>

#include "platform/base/message_loop.h"
#include "platform/kit/internal/single.h"

namespace ui {

// Runs the GUI thread's tasks from Qt events, so that they keep flowing in any loop of Qt's, also
// in those that a file chooser or a menu nests.
class GuiPump : public nbase::MessagePump, public Single<GuiPump>, private QObject {
 public:
  explicit GuiPump(nbase::MessageLoop& loop);

  void Run(nbase::MessageLoop& loop, const std::function<bool()>& done) override;
  void Wake() override;
  void WillRunTask() override;

 private:
  bool event(QEvent* event) override;
  void RunTasks();

  nbase::MessageLoop& loop_;
  std::atomic<bool> wake_posted_ = false;
  QBasicTimer timer_;
  std::function<void()> end_run_if_done_;  // Of the innermost Run.
};

}  // namespace ui
