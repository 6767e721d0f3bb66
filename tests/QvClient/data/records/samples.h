#pragma once

#include <string>
#include <string_view>

// A well-formed "data" for each reply of the service, and the two files that have no envelope.
namespace sample {

inline std::string Reply(std::string_view data) {
  return R"({"code":"0000","msg":"","data":)" + std::string(data) + "}";
}

inline constexpr std::string_view kNavigator =
    R"([{"id":3,"name":"精选","type":"CHANNEL","target":"CHANNEL_VIP","isDefault":true},{}])";

inline constexpr std::string_view kCards = R"([{
  "dramaId":4000000000,"title":"长夜🌙","subTitle":"","subtitle":"第二季","coverUrl":"c.jpg",
  "imageList":[{"url":"i.jpg","width":640,"height":360}],"year":2024,"score":"8.5",
  "plotTypeList":["悬疑"],"normalLabelList":["新"],"episodeCount":12,"seasonNo":2}])";

inline constexpr std::string_view kPage = R"({
  "bannerTop":[{"id":1,"title":"首映","cover3":"wide.jpg","cover":"tall.jpg","filmScore":9,
                "relatedVideo":{"id":7,"videoPlayLink":"v.mp4"}}],
  "sections":[{"id":5,"name":"热播","display":"SLIDE","sectionContents":[{"dramaId":8,"year":"1999"}]},
              {"id":6,"name":"空"}]})";

inline constexpr std::string_view kTopHome = R"({"containerList":[
  {"id":1,"name":"总榜","topList":[{"id":101,"type":"SCORE"},{"type":"MINORITY"},{"type":"hot"}]},
  {"id":2,"name":"no tabs"}]})";

inline constexpr std::string_view kTopDramas = R"({"content":[
  {"dramaId":9,"title":"榜首","shortDesc":"short","description":"long","cover":"c.jpg","year":2020,
   "sortValue":"9.1","sortType":"HOT","specialTagList":["独播"]},
  {"dramaId":10}]})";

inline constexpr std::string_view kFilters = R"([
  {"filterType":"area","dramaFilterItemList":[{"displayName":"全部","value":""},{"value":"north"}]},
  {"filterType":"year","dramaFilterItemList":null},{"filterType":"sort"}])";

inline constexpr std::string_view kComment = R"({
  "id":5000000000,"score":8,"content":"好看","likeCount":3,"author":{"id":2,"nickName":"阿青"},
  "images":[{"url":"p.jpg","width":720,"height":405.5},{"url":1}],
  "replies":[{"id":6,"content":"同意","reply2UserName":"阿青"}]})";

inline constexpr std::string_view kCommentPage = R"({"total":3,"currentPage":1,"isEnd":true,
  "content":[{"id":1,"author":null,"replies":{}},{"id":2},{"id":3,"author":{},"score":"8"}]})";

inline constexpr std::string_view kCommentScore =
    R"({"qvScore":"8.7","showScore":true,"levelUserCountDtos":[{"count":40,"level":5}]})";

inline constexpr std::string_view kDanmuFile = R"([
  {"d":"一","p":"5.9,1"},{"d":"二","p":"3,1"},{"d":"三","p":"5,1"},{"d":"四","p":"-0.5,1"},{"p":"7"}])";

inline constexpr std::string_view kRealTimeDanmu = R"({"danmuList":[{"d":"一","p":"12.9,1"}]})";

inline constexpr std::string_view kDomainFile =
    R"([{"scheme":"https","domain":"a.example"},{"domain":"b.example"}])";

inline constexpr std::string_view kDetail = R"({
  "authorityInfo":{"playRestricted":2,"downloadRestricted":true},
  "watchInfo":{"m3u8":{"url":"secret","mediaId":5000000000,"subtitle":[{"id":1,"name":"中文"}]},
               "sortedItems":[{"qualityDescription":"高清","qualityCode":"HD","canPlay":true}]},
  "dramaInfo":{"dramaId":77,"title":"长夜","year":2024,"imageList":[{"url":"i.jpg"},5]},
  "tria4kPlayInfo":{"url":"4k","mediaId":5000000001},
  "episodeList":[{"id":1,"sid":"11","episodeNo":1},7],"trailerList":[{"id":2,"duration":"01:30"}],
  "privilege":true,"newSign":"sign"})";

// Serves as a list of qualities and as a download address too.
inline constexpr std::string_view kPlay = R"({
  "m3u8":{"url":"secret","size":"1024","mediaId":5000000000,"subtitle":[]},"newSign":"sign",
  "sortedItems":[{"qualityCode":"SD"}],"tria4kPlayInfo":null})";

inline constexpr std::string_view kSeasons =
    R"({"dramaId":77,"dramaSeriesList":[{"dramaId":78,"seriesName":"第二季"},null]})";

inline constexpr std::string_view kRecommendations = R"({"content":[
  {"dramaId":1,"favorite":true,"score":8,"hitTag":"<font c='x'>同</font>导演 <> 1<2"},
  {"dramaId":2,"hitTag":5}]})";

inline constexpr std::string_view kDesc = R"({"dramaId":77,"intro":"简介","year":2024,"author":null,
  "actorList":[{"id":1,"chineseName":"林","mainActor":true}]})";

inline constexpr std::string_view kFavoriteState = R"({"123":true,"456":false})";

inline constexpr std::string_view kFavorites = R"({"total":2,"isEnd":true,
  "results":[{"id":1,"title":"长夜","year":"2024","horizontalUrl":"h.jpg"},{"id":2,"year":2024}]})";

inline constexpr std::string_view kHistory = R"({"total":2,"end":true,"currentPage":1,"content":[
  {"seasonId":"7","episodeId":"5","verticalCoverUrl":"v.jpg","coverUrl":"c.jpg","totalLen":99.9,
   "seekToPosition":16777217,"localTime":1700000000000},
  {"seasonId":"8","totalLen":1e30}]})";

inline constexpr std::string_view kPlayDates =
    R"({"total":1,"end":true,"content":[{"dramaId":3,"year":2025,"specialTagList":["新"]}]})";

inline constexpr std::string_view kUpcoming = R"({"total":1,"currentPage":1,"content":[
  {"dramaId":3,"horizontalImageList":[{"url":""},{"url":"h.jpg"}],"previewInfo":{"url":"p.mp4"}}]})";

inline constexpr std::string_view kShareReward =
    R"({"taskId":1,"dramaDetails":[{"dramaId":3,"favoriteNum":1.5,"subscribeFlag":true}]})";

inline constexpr std::string_view kPopups = R"([{"id":5000000000,"icon":"p.png"}])";

inline constexpr std::string_view kLogin = R"({"token":"t0","user":{"id":42,"nickName":"阿青"}})";

inline constexpr std::string_view kUser =
    R"({"id":42,"nickName":"阿青","vipInfo":{"valid":true,"expiredTime":1900000000000}})";

inline constexpr std::string_view kMessages = R"({"currentPage":2,"isEnd":true,"results":[
  {"id":1,"actionType":"like","author":{"nickName":"林"},"target":{"title":"好看"}}]})";

inline constexpr std::string_view kMessageCounts = R"({"replyCount":2,"chosenMsgCount":9})";

inline constexpr std::string_view kSearch = R"({"searchDramaList":[
  {"id":"5000000000","title":"<em>长</em>夜","search_after":"c1","tag_special":[{"id":1,"name":"新"}]},
  {"dramaId":2,"alias":"别名","coverUrl":"c.jpg","searchAfter":"c2","tagList":"none"}],
  "activityTips":{"activityType":"VIP","vipActivityTipsTitle":"送会员","vipDay":3}})";

inline constexpr std::string_view kHotSearch = R"({"content":[{"dramaId":1,"markType":"HOT"}]})";

inline constexpr std::string_view kSuggestions =
    R"({"searchTips":["长夜","长河"],"seasonList":[{"id":"7","score":"8.5"}]})";

inline constexpr std::string_view kUpdate =
    R"({"versionView":{"clientVersion":"1.2.3","downloadUrl":"u","needForceUpdate":true}})";

}  // namespace sample
