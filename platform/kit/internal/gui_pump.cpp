#include "platform/kit/internal/gui_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

#include "platform/kit/internal/control_host.h"
#include "platform/kit/internal/reaper.h"

namespace ui {
namespace {

constexpr QEvent::Type kWakeEvent = QEvent::User;
constexpr std::int64_t kLongestWaitMs = 3'600'000;

}  // namespace

GuiPump::GuiPump(nbase::MessageLoop& loop) : loop_(loop) {
  // Input, too, can be what a run is waiting for.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] {
            if (end_run_if_done_) end_run_if_done_();
          });
  Wake();
}

void GuiPump::Run(nbase::MessageLoop&, const std::function<bool()>& done) {
  QEventLoop events;
  auto outer = std::exchange(end_run_if_done_, [&] {
    if (done()) events.quit();
  });
  while (!done()) events.exec();
  end_run_if_done_ = std::move(outer);
}

void GuiPump::Wake() {
  if (!wake_posted_.exchange(true)) QCoreApplication::postEvent(this, new QEvent(kWakeEvent));
}

void GuiPump::WillRunTask() {
  // The task may nest a loop, which must then find something that runs the other tasks.
  Wake();
  ControlHost::UpdateAllLayouts();
}

bool GuiPump::event(QEvent* event) {
  if (event->type() == kWakeEvent) {
    wake_posted_ = false;
  } else if (event->type() != QEvent::Timer) {
    return QObject::event(event);
  }
  RunTasks();
  return true;
}

void GuiPump::RunTasks() {
  timer_.stop();
  Reaper::Collect();
  const Reaper::Hold hold;
  ControlHost::UpdateAllLayouts();
  if (const auto next = loop_.RunDueTasks()) {
    const auto wait = std::chrono::ceil<nbase::Milliseconds>(*next - nbase::Clock::now());
    timer_.start(std::clamp<std::int64_t>(wait.count(), 0, kLongestWaitMs), Qt::PreciseTimer, this);
  }
  if (end_run_if_done_) end_run_if_done_();
}

}  // namespace ui
