#include "QvClient/data/http/pager.h"

#include <utility>

#include "QvClient/data/json/envelope.h"

CPager::CPager(Requester request, Receiver receive)
    : request_(std::move(request)), receive_(std::move(receive)) {}

void CPager::Reload() {
  Reset();
  RequestNextPage();
}

bool CPager::LoadMore() {
  if (state_ != State::kMoreAvailable) return false;
  RequestNextPage();
  return true;
}

void CPager::Reset() {
  awaited_.Cancel();
  state_ = State::kUnused;
  next_page_ = 1;
}

void CPager::RequestNextPage() {
  state_ = State::kLoading;
  request_(next_page_, awaited_.ToWeakCallback(std::bind_front(&CPager::OnAnswer, this)));
}

void CPager::OnAnswer(const std::string& body) {
  const Page page{.number = next_page_, .body = body, .failed = !json_util::IsSuccessReply(body)};
  if (!page.failed) ++next_page_;
  state_ = State::kMoreAvailable;
  receive_(page);
}
