#include "QvClient/data/http/cancelable_client.h"

#include <glog/logging.h>

#include <utility>

#include "QvClient/data/http/data_center.h"

CancelableClient::~CancelableClient() {
  CancelTaskTokens();
}

void CancelableClient::AddTaskToken(TaskToken token) {
  // A request that has completed already, such as one with nothing to send, needs no keeping.
  if (CDataCenter::GetInstance().AdoptTask(token, this)) task_tokens_.insert(token);
}

bool CancelableClient::RemoveTaskToken(TaskToken token) {
  return task_tokens_.erase(token) > 0;
}

void CancelableClient::CancelTaskTokens() {
  for (const TaskToken token : std::exchange(task_tokens_, {})) {
    LOG(INFO) << "CancelableClient::CancelTaskTokens cancel task token=" << token;
    CDataCenter::GetInstance().CancelTask(token);
  }
}
