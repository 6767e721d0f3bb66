// Reviews with scores, discussions, and the replies to both, for every drama; likes and own
// comments for every account.

#include <boost/json/parse.hpp>
#include <cmath>
#include <optional>

#include "tools/local_service/api/call.h"
#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/http/text.h"

namespace local_service {
namespace {

// Answers requests about reviews, discussions and replies from one board in call.state that all
// accounts share. Each handler first refuses if the scenario switches comments off, and the
// personal ones also if nobody is signed in; those that name a drama then seed it before they
// read. Listings choose with Where, order and cut in PageOf, and turn comments into JSON with
// Entry. Writers put a StoredComment in the map under its id and read it back through Find for the
// answer. Refusals are thrown, so a posted comment that fails a check is not stored.
constexpr char kReview[] = "DRAMA_COMMENT";
constexpr char kDiscussion[] = "DRAMA";
// Bounds the pictures of posted and invented comments alike; nine posted pictures pass, ten are
// refused.
constexpr std::size_t kMaxPictures = 9;
// Counted in bytes of UTF-8, not in characters: at three bytes each, 1000 Chinese characters just
// fit.
constexpr std::size_t kMaxTextBytes = 3000;
constexpr long long kMinute = 60'000;

// Picked by author id modulo the table's size, so an invented author has the same name under every
// drama. Adding a name renames most of them.
constexpr const char* kNames[] = {"阿青",     "山间客", "夜航船",   "小满",
                                  "追剧的猫", "北窗",   "青梅煮酒", "南风"};
// The lengths differ on purpose of layout variety, and two entries hold characters beyond the
// basic plane, the emoji and 𠀋, which take four bytes in UTF-8 and two units in UTF-16.
constexpr const char* kTexts[] = {
    "节奏很稳，演员的眼神戏太好了。",
    "第三集的长镜头拍得真漂亮，配乐也恰到好处😀",
    "剧情前面有点慢，后面越来越好看。",
    "服化道用心，台词也有味道。每一个配角都有自己的故事，看到最后一集的时候真的舍不得，"
    "希望还有第二季。片头曲循环了一整天，𠀋字都认得了。",
    "一口气看完了！",
    "结局有点仓促，但整体值得一看。",
};

// The reference is mutable although the call is const, so handlers change the shared board in
// place.
CommentBoard& Board(const Call& call) {
  return call.state.comment_board;
}

void RefuseIfSwitchedOff(const Call& call) {
  if (call.state.scenario.comments_refused) throw Refusal{kBadRequest, "评论服务维护中"};
}

// The switch is tested before the account, so a signed-out caller also gets the maintenance
// refusal while comments are off. Once this has returned, call.account may be dereferenced, which
// OwnReview relies on.
Account& Author(const Call& call) {
  RefuseIfSwitchedOff(call);
  if (!call.account) throw Refusal{kBadToken, "请先登录"};
  return *call.account;
}

// Ids rise by one and are not given out twice, so the map's order by key is also the order of
// creation. A request refused after taking its id leaves a gap.
long long NewId(CommentBoard& board) {
  return board.next_id++;
}

// Author, text, score and likes follow from the drama, the type and n alone, so the same arguments
// give the same ones again. The id, root and parent stay 0 for the caller to fill in.
StoredComment Invented(const Call& call, long long drama, const char* type, int n) {
  // Gives 40 possible authors, 900000 to 900039. Drama 12 with n 3 gives (84 + 3) % 40 = 7, so
  // author 900007 and the last name in the table.
  const int author = 900'000 + (static_cast<int>(drama) * 7 + n) % 40;
  // For drama 12 and n 3: text 15 % 6 = 3, score 2 * (1 + 21 % 5) = 4, 51 likes, created 148
  // minutes ago, and no place, as for every fourth n. The string_view in the score's test matters,
  // because comparing two char pointers would compare addresses.
  StoredComment comment{
      .type = type,
      .drama = drama,
      .author = author,
      .author_name = kNames[author % std::size(kNames)],
      .head = call.MediaUrl(media::Avatar(author)),
      .content = kTexts[(n + drama) % std::size(kTexts)],
      .score = type == std::string_view(kReview) ? 2.0 * (1 + (n * 3 + drama) % 5) : 0.0,
      .created = call.now.count() - (n + 1) * 37 * kMinute,
      .seeded_likes = (n * 13 + static_cast<int>(drama)) % 97,
      .ip_address = n % 4 == 3 ? "" : "浙江"};
  comment.updated = comment.created;
  // Pictures of many dramas, so that a long list asks for many.
  const auto dramas = ReleasedDramas();
  // One comment in three has pictures, n % 5 + 1 of them: n 0 gets one, n 3 four, n 6 two.
  if (n % 3 == 0) {
    for (int i = 0; i <= n % 5 && i < static_cast<int>(kMaxPictures); ++i) {
      // Steps through the catalogue by five and wraps at its end, so at least one released drama
      // is needed. Drama 12 with n 3 takes places 15, 20, 25 and 30 before the wrap.
      const Drama& shown = dramas[(drama + n + i * 5) % dramas.size()];
      comment.pictures.push_back(call.MediaUrl(i % 2 ? media::Poster(shown) : media::Still(shown)));
    }
  }
  return comment;
}

// A drama's invented comments, and a few replies under some of them.
void Seed(const Call& call, long long drama) {
  CommentBoard& board = Board(call);
  // The insert tells whether the drama is new, so seeding runs once for each. Later calls stop
  // here, and invented comments that have been removed do not come back.
  if (!board.seeded.insert(drama).second) return;
  for (const char* type : {kReview, kDiscussion}) {
    // The setting counts top comments for each type, without replies. With 6, a drama gets 6
    // reviews and 6 discussions, and each type has 0 + 1 + 2 + 3 + 0 + 1 = 7 replies beneath.
    for (int n = 0; n < call.state.scenario.seeded_comments; ++n) {
      StoredComment top = Invented(call, drama, type, n);
      top.id = NewId(board);
      const long long top_id = top.id;
      board.comments.emplace(top_id, std::move(top));
      long long answered = top_id;
      for (int r = 0; r < n % 4; ++r) {
        StoredComment reply = Invented(call, drama, type, n + r + 1);
        reply.score = 0;
        // Keeps at most one picture on a reply.
        reply.pictures.resize(std::min<std::size_t>(reply.pictures.size(), 1));
        reply.id = NewId(board);
        reply.root = top_id;
        // The first two replies answer the top. A third answers the second, so that every thread
        // of three has an answer nested in another.
        reply.parent = r == 2 ? answered : top_id;
        answered = reply.id;
        board.comments.emplace(reply.id, std::move(reply));
      }
    }
  }
}

// Resolves the drama named by the parameter and seeds it, so callers can filter the board straight
// away.
const Drama& SeededDrama(const Call& call, const std::string& key) {
  const Drama& drama = call.DramaOf(key);
  Seed(call, drama.id);
  return drama;
}

// An id is unknown until its drama has been seeded. The reference leads into a std::map, so later
// inserts leave it valid, but erasing the comment ends it.
StoredComment& Find(const Call& call, long long id) {
  const auto found = Board(call).comments.find(id);
  if (found == Board(call).comments.end()) throw Refusal{kUnknown, "评论不存在"};
  return found->second;
}

StoredComment& FindParam(const Call& call, const std::string& key) {
  return Find(call, call.Number(key));
}

// The client's key of an upload, or a full address as the service hands them out.
std::string PictureUrl(const Call& call, std::string_view url) {
  // Full addresses pass unchanged, so a client that edits a review can send back the pictures it
  // was shown.
  if (url.starts_with("http://") || url.starts_with("https://")) return std::string(url);
  return call.state.hosts.api + "/uploads/" + std::string(url);
}

// Only addresses are stored, so the sizes go out as 0.
json::array Pictures(const StoredComment& comment) {
  json::array pictures;
  for (const std::string& url : comment.pictures) {
    pictures.push_back({{"url", url}, {"width", 0}, {"height", 0}});
  }
  return pictures;
}

// Gives an empty name when the parent is not on the board.
std::string UserName(const Call& call, long long parent) {
  const auto found = Board(call).comments.find(parent);
  return found == Board(call).comments.end() ? "" : found->second.author_name;
}

json::object Fields(const Call& call, const StoredComment& comment) {
  const bool liked = call.account && comment.likers.contains(call.account->id);
  // Each account counts once on top of the seeded number: 51 seeded likes and 2 likers show as 53.
  const int likes = comment.seeded_likes + static_cast<int>(comment.likers.size());
  int replies = 0;
  // Counts by root, so answers to replies are included at any depth. This passes over the whole
  // board for every comment shown.
  for (const auto& [id, other] : Board(call).comments) replies += other.root == comment.id;
  return {{"id", comment.id},
          {"createTime", comment.created},
          {"updateTime", comment.updated},
          {"authorId", comment.author},
          {"authorName", comment.author_name},
          {"content", comment.content},
          {"liked", liked},
          {"likeCount", likes},
          {"realLikeCount", likes},
          {"replyCount", comment.root ? 0 : replies},
          {"ipAddress", comment.ip_address},
          {"reply2UserName",
           comment.parent && comment.parent != comment.root ? UserName(call, comment.parent) : ""},
          {"images", Pictures(comment)}};
}

// Returns pointers into the board in order of id; they must not be used after their comment is
// erased. The comments_empty scenario takes effect here, so it also empties nested replies and the
// votes in Score, but not lookups through Find.
std::vector<const StoredComment*> Where(const Call& call, auto keep) {
  std::vector<const StoredComment*> found;
  if (call.state.scenario.comments_empty) return found;
  for (const auto& [id, comment] : Board(call).comments) {
    if (keep(comment)) found.push_back(&comment);
  }
  return found;
}

// Climbs the parent links until it meets the ancestor or the top. If C answers B and B answers A,
// C descends from both, while no comment descends from itself. The climb ends because a parent is
// on the board before its answer is made, so links lead to lower ids.
bool Descends(const Call& call, const StoredComment& comment, long long ancestor) {
  for (long long parent = comment.parent; parent;) {
    if (parent == ancestor) return true;
    const auto found = Board(call).comments.find(parent);
    if (found == Board(call).comments.end()) return false;
    parent = found->second.parent;
  }
  return false;
}

// Anything but "likeCount", an empty text included, means newest first. The sort is stable, so
// comments that tie keep the id order they have from Where.
void SortBy(std::vector<const StoredComment*>& list, std::string_view sort) {
  if (sort == "likeCount") {
    std::ranges::stable_sort(list, std::greater(), [](const StoredComment* comment) {
      return comment->seeded_likes + comment->likers.size();
    });
  } else {
    std::ranges::stable_sort(list, std::greater(), &StoredComment::created);
  }
}

// A comment as a list shows it, with the replies under it, newest first.
json::object Entry(const Call& call, const StoredComment& comment) {
  json::object entry = Fields(call, comment);
  entry["type"] = comment.type;
  // For a reply this names the top of its thread, for a review or discussion its drama.
  entry["typeId"] = comment.root ? comment.root : comment.drama;
  entry["score"] = comment.score;
  entry["deleted"] = false;
  entry["ip"] = "";
  entry["author"] = {
      {"id", comment.author}, {"nickName", comment.author_name}, {"headImgUrl", comment.head}};
  // Gathers answers of every depth into one flat list; reply2UserName shows which reply each one
  // answers.
  auto nested =
      Where(call, [&](const StoredComment& other) { return Descends(call, other, comment.id); });
  SortBy(nested, "createTime");
  // Uses Fields, not Entry, so the nested replies do not carry lists of their own.
  entry["replies"] =
      ToArray(nested, [&](const StoredComment* reply) { return Fields(call, *reply); });
  return entry;
}

// `total` counts the list unless it is given.
json::value PageOf(const Call& call, std::vector<const StoredComment*> list, std::string_view sort,
                   std::optional<std::size_t> total = std::nullopt) {
  // The whole list is ordered before it is cut, so that pages follow on from each other. Only the
  // comments on the page go through Entry, which scans the board for each.
  SortBy(list, sort);
  const Page page(call.Number("page"), call.Number("rows"));
  return page.Wrap("content",
                   ToArray(page.Of(list), [&](const StoredComment* c) { return Entry(call, *c); }),
                   total.value_or(list.size()));
}

// Needs a signed-in account, so Author must have run. Replies take the type and drama of their
// review, which is why the root is tested here and in the listings.
const StoredComment* OwnReview(const Call& call, long long drama) {
  for (const auto& [id, comment] : Board(call).comments) {
    if (comment.type == kReview && !comment.root && comment.drama == drama &&
        comment.author == call.account->id) {
      return &comment;
    }
  }
  return nullptr;
}

// The history's keys are season ids as text, hence the conversion. Signed out, the answer is no.
bool HasWatched(const Call& call, const Drama& drama) {
  return call.account && call.account->history.contains(std::to_string(drama.id));
}

// The average and the number of voters for each of five levels, named by their score: 2 to 10.
json::value Score(const Call& call) {
  RefuseIfSwitchedOff(call);
  const Drama& drama = SeededDrama(call, "typeId");
  int counts[5] = {};
  double sum = 0;
  int voters = 0;
  for (const StoredComment* review : Where(call, [&](const StoredComment& c) {
         return c.drama == drama.id && c.type == kReview && !c.root;
       })) {
    // Halves the score and rounds to a level, halves going up: 7 gives 3.5, then level 4, sent as
    // 8. A score of 0 would be level 0 and is lifted to 1, which keeps the index within counts.
    const int level = std::clamp(static_cast<int>(std::lround(review->score / 2)), 1, 5);
    ++counts[level - 1];
    sum += review->score;
    ++voters;
  }
  json::array levels;
  // Highest level first, with levels nobody chose sent as 0.
  for (int level = 5; level >= 1; --level) {
    levels.push_back({{"level", level * 2}, {"count", counts[level - 1]}});
  }
  // Stays "0.0" without voters, which avoids dividing by zero. Scores of 8, 7 and 7 give "7.3".
  char average[16] = "0.0";
  if (voters) std::snprintf(average, sizeof average, "%.1f", sum / voters);
  return {{"qvScoreTitle", "观众评分"},
          {"qvScoreSubTitle", std::to_string(voters) + "人评分"},
          {"qvScore", average},
          {"rewardDesc", "看满5分钟即可评分"},
          {"showScore", HasWatched(call, drama)},
          {"levelUserCountDtos", std::move(levels)}};
}

json::value Reviews(const Call& call) {
  RefuseIfSwitchedOff(call);
  const Drama& drama = SeededDrama(call, "typeId");
  return PageOf(call,
                Where(call,
                      [&](const StoredComment& c) {
                        return c.drama == drama.id && c.type == kReview && !c.root;
                      }),
                call.request.Param("sort"));
}

// Names no drama and so seeds none; the id of a reply works as well.
json::value Detail(const Call& call) {
  RefuseIfSwitchedOff(call);
  return Entry(call, FindParam(call, "id"));
}

// Having no review yet is an ordinary answer of null, not a refusal.
json::value OwnReviewOf(const Call& call) {
  Author(call);
  const Drama& drama = SeededDrama(call, "typeId");
  const StoredComment* own = OwnReview(call, drama.id);
  return own ? json::value(Entry(call, *own)) : json::value(nullptr);
}

// A body without images gives an empty list. Since PostReview stores the result as it is, leaving
// images out of an edit drops the earlier pictures.
std::vector<std::string> PostedPictures(const Call& call, const json::object& body) {
  std::vector<std::string> pictures;
  if (const auto* images = body.if_contains("images")) {
    for (const json::value& image : images->as_array()) {
      pictures.push_back(PictureUrl(call, image.at("url").as_string()));
    }
  }
  if (pictures.size() > kMaxPictures) throw Refusal{kBadRequest, "图片过多"};
  return pictures;
}

std::string PostedText(const json::object& body) {
  std::string text(body.at("content").as_string());
  if (text.size() > kMaxTextBytes) throw Refusal{kBadRequest, "内容过长"};
  return text;
}

// The client sends the score as a text; the service answers with a number.
double PostedScore(const json::object& body) {
  const auto score = ToNumber(body.at("score").as_string());
  // Both ends are allowed: "0" and "10" pass, while "11" and text that is no number are refused.
  if (!score || *score < 0 || *score > 10) throw Refusal{kBadRequest, "评分错误"};
  return static_cast<double>(*score);
}

// Takes an id at once, but the comment is on the board only after the caller inserts it. The
// caller also sets type, drama and thread links. The name and picture are stored as they are at
// posting.
StoredComment NewComment(const Call& call, const Account& account) {
  return {.id = NewId(Board(call)),
          .author = account.id,
          .author_name = account.name,
          .head = call.MediaUrl(media::Avatar(account.id)),
          .created = call.now.count(),
          .updated = call.now.count(),
          .ip_address = "本地"};
}

// A new review, or the account's own one changed when the body names it.
json::value PostReview(const Call& call) {
  const Account& account = Author(call);
  const json::object body = json::parse(call.request.body).as_object();
  const Drama* drama = FindDrama(body.at("typeId").to_number<long long>());
  if (!drama) throw Refusal{kUnknown, "剧集不存在"};
  Seed(call, drama->id);
  StoredComment* review = nullptr;
  if (const auto* id = body.if_contains("id")) {
    review = &Find(call, id->to_number<long long>());
    if (review->author != account.id || review->type != kReview) {
      throw Refusal{kBadRequest, "只能修改自己的点评"};
    }
  } else if (OwnReview(call, drama->id)) {
    // Without an id the body asks for a new review, and an account may have only one for each
    // drama.
    throw Refusal{kBadRequest, "已经点评过了"};
  }
  // Changes a copy, because the text, score or pictures may still be refused and the stored review
  // must then stay as it was. The copy keeps its id, likers and creation time.
  StoredComment changed = review ? *review : NewComment(call, account);
  changed.type = kReview;
  changed.drama = drama->id;
  changed.content = PostedText(body);
  changed.score = PostedScore(body);
  changed.pictures = PostedPictures(call, body);
  changed.updated = call.now.count();
  const long long id = changed.id;
  // Adds a new review or replaces the stored one, whichever the id calls for.
  Board(call).comments.insert_or_assign(id, std::move(changed));
  return Entry(call, Find(call, id));
}

// With everything beneath it.
void Remove(const Call& call, long long id) {
  // Collects first and erases afterwards, since erasing inside the loop would invalidate its
  // iterator and Descends needs the links intact. If 3 answers 2 in thread 1, removing 2 takes 2
  // and 3, and removing 1 takes all three.
  std::vector<long long> gone = {id};
  for (const auto& [other, comment] : Board(call).comments) {
    if (comment.root == id || Descends(call, comment, id)) gone.push_back(other);
  }
  for (const long long other : gone) Board(call).comments.erase(other);
}

// A type limits removal to top comments of that type; an empty one admits any comment of the
// account's, replies included.
void RemoveOwn(const Call& call, const std::string& type) {
  const Account& account = Author(call);
  StoredComment& comment = FindParam(call, "id");
  if (comment.author != account.id) throw Refusal{kBadRequest, "只能删除自己的评论"};
  if (!type.empty() && (comment.type != type || comment.root))
    throw Refusal{kUnknown, "评论不存在"};
  // The id goes by value, because comment refers to the very element that Remove erases.
  Remove(call, comment.id);
}

json::value DeleteReview(const Call& call) {
  RemoveOwn(call, kReview);
  return nullptr;
}

json::value DeleteComment(const Call& call) {
  RemoveOwn(call, "");
  return nullptr;
}

// Discussions of a drama ("DRAMA"), or the replies to a review ("DRAMA_COMMENT").
json::value Comments(const Call& call) {
  RefuseIfSwitchedOff(call);
  const std::string type = call.request.Param("type");
  // The type decides what typeId means: a drama here, a review's own id further down.
  if (type == kDiscussion) {
    const Drama& drama = SeededDrama(call, "typeId");
    return PageOf(call,
                  Where(call,
                        [&](const StoredComment& c) {
                          return c.drama == drama.id && c.type == kDiscussion && !c.root;
                        }),
                  call.request.Param("sort"));
  }
  if (type != kReview) throw Refusal{kBadRequest, "参数错误：type"};
  const StoredComment& review = FindParam(call, "typeId");
  return PageOf(call, Where(call, [&](const StoredComment& c) { return c.parent == review.id; }),
                call.request.Param("sort"));
}

// The direct answers to a comment, each with the answers to it under it. The total counts them
// all, as the comment's replyCount does, since the detail's header shows it.
json::value Replies(const Call& call) {
  RefuseIfSwitchedOff(call);
  const StoredComment& comment = FindParam(call, "id");
  // With two direct answers and one more beneath them, the page lists two entries and the total
  // says 3.
  const std::size_t thread =
      Where(call, [&](const StoredComment& c) { return Descends(call, c, comment.id); }).size();
  return PageOf(call, Where(call, [&](const StoredComment& c) { return c.parent == comment.id; }),
                call.request.Param("sort"), thread);
}

// Level 1 starts a discussion of the drama ("DRAMA") or answers a review ("DRAMA_COMMENT");
// above it, reply2Id names the comment answered.
json::value CreateComment(const Call& call) {
  const Account& account = Author(call);
  const json::object body = json::parse(call.request.body).as_object();
  const long long level = body.at("msgLevel").to_number<long long>();
  const std::string type(body.at("type").as_string());
  StoredComment comment = NewComment(call, account);
  // Stands only for a new discussion; an answer takes its type from the comment it answers.
  comment.type = type == kReview ? kReview : kDiscussion;
  comment.content = PostedText(body);
  comment.pictures = PostedPictures(call, body);
  const long long target = body.at(level == 1 ? "typeId" : "reply2Id").to_number<long long>();
  if (level == 1 && type == kDiscussion) {
    const Drama* drama = FindDrama(target);
    if (!drama) throw Refusal{kUnknown, "剧集不存在"};
    Seed(call, drama->id);
    comment.drama = drama->id;
  } else {
    const StoredComment& answered = Find(call, target);
    comment.drama = answered.drama;
    comment.type = answered.type;
    // Keeps every reply tied to the top of its thread, however deep it is. Answering reply 12 in
    // thread 10 gives root 10 and parent 12; answering 10 itself gives 10 for both.
    comment.root = answered.root ? answered.root : answered.id;
    comment.parent = answered.id;
  }
  const long long id = comment.id;
  Board(call).comments.emplace(id, std::move(comment));
  json::object entry = Entry(call, Find(call, id));
  return entry;
}

// The likers form a set, so liking twice counts once.
json::value Like(const Call& call) {
  const Account& account = Author(call);
  FindParam(call, "targetId").likers.insert(account.id);
  return nullptr;
}

// Takes back only the account's own like; without one nothing changes, and the seeded likes
// remain.
json::value Unlike(const Call& call) {
  const Account& account = Author(call);
  FindParam(call, "targetId").likers.erase(account.id);
  return nullptr;
}

// The comment must exist. A type of 3 for comment 42 is noted as "3:42", and the comment itself
// stays as it is.
json::value Report(const Call& call) {
  Author(call);
  const StoredComment& comment = FindParam(call, "id");
  Board(call).reports.push_back(call.request.Param("accuseType") + ":" +
                                std::to_string(comment.id));
  return nullptr;
}

// No row gives a Needs value: handlers that want an account call Author, which puts the
// switched-off refusal ahead of the sign-in one.
constexpr Endpoint kEndpoints[] = {
    {"GET", "/drama/comment/qv", Score},
    {"GET", "/drama/comment/list", Reviews},
    {"GET", "/drama/comment/detail", Detail},
    {"GET", "/drama/comment/author/detail", OwnReviewOf},
    {"POST", "/drama/comment", PostReview},
    {"DELETE", "/drama/comment", DeleteReview},
    {"GET", "/comment/list", Comments},
    {"GET", "/comment/replies", Replies},
    {"POST", "/comment/create", CreateComment},
    {"GET", "/comment/delete", DeleteComment},
    {"POST", "/accuse/create", Report},
    {"GET", "/client/like", Like},
    {"DELETE", "/client/like", Unlike},
};

}  // namespace

std::span<const Endpoint> CommentEndpoints() {
  return kEndpoints;
}

}  // namespace local_service
