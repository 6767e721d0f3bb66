#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/http/reply.h"

// Fetches a list from the service a page at a time, so that no page is shown twice or left out,
// however late, failed or out of order the answers are. One request counts at a time. The pager
// owns its requests, so their answers are dropped with it. UI thread only.
class CPager {
 public:
  struct Page {
    int number;  // Counted from 1.
    // Empty when no answer came.
    const std::string& body;
    // No answer came, or one without the success code. LoadMore will ask for this page again.
    bool failed;
    bool arrived;

    // The first page replaces the list, and the others extend it.
    bool IsFirst() const { return number == 1; }
  };

  using Completion = CDataCenter::Completion;
  // Sends the request for that page of the owner's current query, and returns its token.
  using Requester = std::function<TaskToken(int page, Completion done)>;
  using Receiver = std::function<void(const Page& page)>;

  CPager(Requester request, Receiver receive);

  // Starts over with the first page. Answers to earlier requests are dropped.
  void Reload();
  // Asks for the next page. False, with nothing sent, while loading, at the end and before Reload.
  bool LoadMore();
  // For the receiver, when the service says that this page is the last. Holds until Reload.
  void MarkEnd() { state_ = State::kEnd; }
  // For the receiver, when a page that the service sent does not read: LoadMore asks for it again
  // instead of passing over it.
  void AskAgain();
  // What `read` makes of a page: a failure for a page that did not come, the service's word for
  // one that it refused, and a failure for one that does not read, which LoadMore then asks for
  // again.
  template <typename Reader>
  requires api::IsReply<std::invoke_result_t<Reader&, std::string_view>>::value auto Read(
      const Page& page, Reader read) -> std::invoke_result_t<Reader&, std::string_view> {
    using Reply = std::invoke_result_t<Reader&, std::string_view>;
    if (!page.arrived) return Reply(api::Failure{});
    Reply reply = read(std::string_view(page.body));
    if (!page.failed && !reply.IsRead()) AskAgain();
    return reply;
  }
  // Forgets the list and any answer still to come.
  void Reset();

  bool IsLoading() const { return state_ == State::kLoading; }
  bool IsAtEnd() const { return state_ == State::kEnd; }

 private:
  enum class State { kUnused, kLoading, kMoreAvailable, kEnd };

  void RequestNextPage();
  void OnAnswer(int query, const api::Reply<std::string>& answer);

  const Requester request_;
  const Receiver receive_;
  State state_ = State::kUnused;
  int next_page_ = 1;
  int query_ = 0;  // Counts the reloads.
  CancelableClient awaited_;
};
