#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace local_service {

// One review, discussion or reply. A review ("DRAMA_COMMENT") and a discussion ("DRAMA") belong to
// a drama; a reply belongs to the review or discussion at the top of its thread.
struct StoredComment {
  long long id = 0;
  std::string type;  // "DRAMA_COMMENT" for a review, else "DRAMA".
  long long drama = 0;
  long long root = 0;    // 0 for a review or discussion; else the top of the thread.
  long long parent = 0;  // What a reply answers: the top, or another reply.
  int author = 0;
  std::string author_name;
  std::string head;  // The author's picture, without a size.
  std::string content;
  double score = 0;  // Reviews only, 0 to 10.
  std::vector<std::string> pictures;
  long long created = 0;  // Milliseconds since 1970.
  long long updated = 0;
  int seeded_likes = 0;
  std::set<int> likers;  // Account ids.
  std::string ip_address;
};

// What viewers wrote, for every drama and account. Dramas get their invented comments when they
// are first asked about.
struct CommentBoard {
  std::map<long long, StoredComment> comments;
  std::set<long long> seeded;
  long long next_id = 7'000'000'001;
  std::vector<std::string> reports;  // "<accuseType>:<id>", as received.
};

}  // namespace local_service
