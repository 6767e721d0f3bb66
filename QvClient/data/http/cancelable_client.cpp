#include "QvClient/data/http/cancelable_client.h"

#include <glog/logging.h>

#include "QvClient/data/http/data_center.h"

CancelableClient::~CancelableClient() {
  for (const TaskToken token : task_tokens_) {
    LOG(INFO) << "CancelableClient::~CancelableClient cancel task token=" << token;
    CDataCenter::GetInstance().CancelTask(token);
  }
}

void CancelableClient::AddTaskToken(TaskToken token) {
  task_tokens_.insert(token);
}

bool CancelableClient::RemoveTaskToken(TaskToken token) {
  return task_tokens_.erase(token) > 0;
}
