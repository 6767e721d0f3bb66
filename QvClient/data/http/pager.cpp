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

void CPager::AskAgain() {
  if (state_ == State::kMoreAvailable && next_page_ > 1) --next_page_;
}

void CPager::Reset() {
  awaited_.CancelTaskTokens();
  ++query_;
  state_ = State::kUnused;
  next_page_ = 1;
}

void CPager::RequestNextPage() {
  state_ = State::kLoading;
  awaited_.AddTaskToken(
      request_(next_page_, CDataCenter::Parsed(CDataCenter::ReadText,
                                               std::bind_front(&CPager::OnAnswer, this, query_))));
}

void CPager::OnAnswer(int query, const api::Reply<std::string>& answer) {
  // An answer that was on its way to the UI thread, or one that a requester hands over itself.
  if (query != query_) return;
  static const std::string kNone;
  const std::string& body = answer.record() ? *answer.record() : kNone;
  const Page page{.number = next_page_,
                  .body = body,
                  .failed = !json_util::IsSuccessReply(body),
                  .arrived = answer.IsRead()};
  if (!page.failed) ++next_page_;
  state_ = State::kMoreAvailable;
  receive_(page);
}
