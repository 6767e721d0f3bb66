// How requests travel, are cancelled and end. The requests are in data_center_requests.cpp, the
// file transfers in data_center_files.cpp.

#include "QvClient/data/http/data_center.h"

#include <glog/logging.h>

#include <future>
#include <initializer_list>
#include <memory>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/http/api_request.h"
#include "QvClient/data/http/domain_selection.h"
#include "QvClient/data/http/worker.h"
#include "utility/service_config.h"
#include "utility/system.h"

namespace {

// These threads only fetch; nobody will look at the result any more.
constexpr ThreadId kFetchingThreads[] = {
    kThreadFile,         kThreadLargeFile,    kThreadVideoDownload, kThreadPosterImage1,
    kThreadPosterImage2, kThreadPosterImage3, kThreadNetChannel,    kThreadMonitor};
// These also carry the last watch history and usage events.
constexpr ThreadId kSendingThreads[] = {kThreadNet, kThreadDefault};
constexpr nbase::Milliseconds kSendingGrace{500};

void WaitForQueuedTasks(ThreadId thread, nbase::Clock::time_point deadline) {
  const auto reached = std::make_shared<std::promise<void>>();
  const auto future = reached->get_future();
  if (nbase::ThreadManager::PostTask(thread, [reached] { reached->set_value(); })) {
    future.wait_until(deadline);
  }
}

}  // namespace

CDataCenter& CDataCenter::GetInstance() {
  static CDataCenter instance;
  return instance;
}

void CDataCenter::Shutdown() {
  for (const ThreadId thread : kFetchingThreads) nbase::ThreadManager::RequestStop(thread);
  const auto deadline = nbase::Clock::now() + kSendingGrace;
  for (const ThreadId thread : kSendingThreads) {
    WaitForQueuedTasks(thread, deadline);
    nbase::ThreadManager::RequestStop(thread);
  }
  std::lock_guard lock(mutex_);
  api_base_.clear();
  open_tasks_.clear();
}

TaskToken CDataCenter::SelectDomain(std::function<void(bool found)> done) {
  auto& env = CQvClientEnvManager::GetInstance();
  // The saved host is the production service's. Under the test marker it would win over the test
  // host, and a saved test host would outlast the marker.
  const bool remembers = !utility::system::IsTest();
  const std::string last_used = remembers ? env.GetSettings().domain : "";
  const auto adopt = [=, this, &env](const std::optional<std::string>& base) {
    if (base) {
      std::lock_guard lock(mutex_);
      api_base_ = *base;
    }
    if (remembers && base && *base != last_used) {
      env.ChangeSettings([&](env::ClientSettingsStruct& settings) { settings.domain = *base; });
    }
    LOG_IF(ERROR, !base) << "CDataCenter::SelectDomain no API host answers.";
    if (done) done(base.has_value());
  };
  return RunTask(kThreadMonitor, [=]() -> Delivery {
    return [adopt, base = api::FindReachableBase(last_used)] { adopt(base); };
  });
}

std::string CDataCenter::GetApiBase() const {
  std::lock_guard lock(mutex_);
  return api_base_.empty() ? utility::GetServiceConfig().api_base : api_base_;
}

// A request is prepared on its worker: that reads files, and a signature should carry the time at
// which it is sent, however long the queue was.
utility::net::HttpResponse CDataCenter::Perform(const api::Request& request) const {
  return api::Perform(api::Prepare(request, GetApiBase()));
}

TaskToken CDataCenter::Send(const api::Request& request, Completion done) {
  return RunTask(request.endpoint.thread, [this, request, done] {
    const utility::net::HttpResponse response = Perform(request);
    // A server's error status is a failure, whatever body it came with.
    return done.Receive(api::IsAnswer(response.status) ? api::Answer{true, response.body}
                                                       : api::Answer());
  });
}

TaskToken CDataCenter::RunTask(ThreadId thread, Step step, WhenUnwanted unwanted) {
  const TaskToken token = BeginTask();
  Continue(token, thread, std::move(step), unwanted);
  return token;
}

void CDataCenter::Continue(TaskToken token, ThreadId thread, Step step, WhenUnwanted unwanted) {
  api::RunOn(thread, [this, token, step = std::move(step), unwanted] {
    if (unwanted == WhenUnwanted::kSkip && IsTaskCanceled(token)) return;
    Delivery deliver = step();
    if (!deliver || nbase::IsStopRequested()) return;
    // Whether the owner is still there is decided here, on the thread that destroys owners.
    nbase::ThreadManager::PostTask(kThreadUi, [this, token, deliver = std::move(deliver)] {
      if (EndTask(token)) deliver();
    });
  });
}

TaskToken CDataCenter::BeginTask() {
  std::lock_guard lock(mutex_);
  open_tasks_.emplace(++last_token_, nullptr);
  return last_token_;
}

void CDataCenter::CancelTask(TaskToken token) {
  std::lock_guard lock(mutex_);
  open_tasks_.erase(token);
}

bool CDataCenter::IsTaskCanceled(TaskToken token) const {
  std::lock_guard lock(mutex_);
  return !open_tasks_.contains(token);
}

bool CDataCenter::EndTask(TaskToken token) {
  CancelableClient* owner = nullptr;
  {
    std::lock_guard lock(mutex_);
    const auto task = open_tasks_.find(token);
    if (task == open_tasks_.end()) {
      LOG(INFO) << "CDataCenter::EndTask Task was canceled:" << token;
      return false;
    }
    owner = task->second;
    open_tasks_.erase(task);
  }
  // Owners are destroyed on this thread, and cancel their tasks when they are.
  if (owner) owner->RemoveTaskToken(token);
  return true;
}

bool CDataCenter::AdoptTask(TaskToken token, CancelableClient* owner) {
  std::lock_guard lock(mutex_);
  const auto task = open_tasks_.find(token);
  if (task == open_tasks_.end()) return false;
  task->second = owner;
  return true;
}
