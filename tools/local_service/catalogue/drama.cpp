/*
 * Builds the catalogue from a table of stories and from arithmetic on each drama's position, with
 * no input from outside. AllDramas makes the array once, at its first call, and the released and
 * upcoming dramas are slices of it. Pointers and spans into it therefore stay valid until the
 * program ends, and two pointers to the same drama are equal. FindDrama turns an id back into a
 * position, apart from one wide id that has a drama of its own outside the array.
 */
#include "tools/local_service/catalogue/drama.h"

#include "tools/local_service/demo.h"

namespace local_service {
namespace {

// 84 + 24 = 108, which is nine stories for each of the 12 scenes. The sum must stay a multiple of
// kSceneCount: with 109, the last drama would ask for a tenth story that its family lacks.
constexpr int kDramaCount = demo::kReleasedDramas + demo::kUpcomingDramas;

struct Story {
  std::string_view title;
  std::string_view tagline;
};

// A drama takes two of the three genres, and which two depends on its variant.
struct Family {
  std::array<std::string_view, 3> genres;
  std::array<Story, kDramaCount / kSceneCount> stories;
};

// By Scene. Everything here is invented.
constexpr Family kFamilies[kSceneCount] = {
    {{"古装", "武侠", "传奇"},
     {{{"千嶂归鸿", "山高路远，总有人等你归来"},
       {"云外青崖", "一剑下山，再无回头路"},
       {"雾岭书", "十二封信，写尽半生江湖"},
       {"松风渡", "风起时，故人该到了"},
       {"问山十九年", "他守的不是山，是一句话"},
       {"苍岚旧事", "云散之后，真相未散"},
       {"鹤过孤峰", "天下第一，只想回家"},
       {"万壑听钟", "钟响三声，恩怨两清"},
       {"远黛行", "走过的山，都成了答案"}}}},
    {{"都市", "悬疑", "职场"},
     {{{"零点天际线", "这座城，从不说晚安"},
       {"第四十七层", "电梯不停的那一层"},
       {"霓虹证词", "每扇窗后都有目击者"},
       {"夜班合伙人", "天亮之前，把公司救活"},
       {"城北无眠", "失眠的人终会相遇"},
       {"玻璃丛林法则", "越透明，越看不清"},
       {"末班环线", "绕了一圈，还是你"},
       {"灯火备忘录", "替陌生人记住今夜"},
       {"天台来电", "铃声来自十年以后"}}}},
    {{"爱情", "治愈", "冒险"},
     {{{"月落潮生时", "潮水会把想念送回来"},
       {"灯塔以南", "光照不到的地方有你"},
       {"盐与晚风", "一间海边小店的四季"},
       {"第七个渡口", "错过六次，这次不会"},
       {"蓝湾慢信", "寄出的话，漂了三年"},
       {"远帆未归", "海图之外，还有一座岛"},
       {"听潮的人", "大海什么都记得"},
       {"银浪尽头", "向着月亮一直开"},
       {"小岛停航日", "被风留下的七十二小时"}}}},
    {{"古装", "爱情", "奇幻"},
     {{{"千灯照夜阑", "一盏灯，换一个愿望"},
       {"上元旧约", "灯火最盛处，与君重逢"},
       {"提灯小吏", "专管人间未了之事"},
       {"烛影满南楼", "一夜灯会，三桩奇案"},
       {"纸上星河", "她扎的灯会说话"},
       {"长街十里明", "盛世之下，暗潮将起"},
       {"借火记", "借你一点光，来世再还"},
       {"灯下故人来", "熄灯之前，别说再见"},
       {"不夜坊", "这里只卖回忆"}}}},
    {{"科幻", "冒险", "悬疑"},
     {{{"星环彼岸", "离家越远，越懂得回望"},
       {"第九轨道", "信号来自空无一人之处"},
       {"光年邮差", "使命必达，哪怕迟到千年"},
       {"静默行星", "别回答，先听"},
       {"双月纪元", "今夜，天上多了一个月亮"},
       {"引力余温", "宇宙很冷，你是例外"},
       {"远日点来客", "七十六年，只见一面"},
       {"尘埃舰队", "渺小，是我们的武器"},
       {"最后的观星站", "总得有人抬头"}}}},
    {{"冒险", "历史", "传奇"},
     {{{"沙海驼铃远", "黄沙之下，埋着一座春天"},
       {"落日驿", "出了此关，再无王法"},
       {"寻泉者", "地图上没有的那口井"},
       {"金丘十二夜", "每一夜，少一个人"},
       {"风蚀之城", "风带走的，风会还来"},
       {"西行账簿", "一支商队的生死买卖"},
       {"赤砂令", "见令如见故国"},
       {"蜃楼向导", "看见的，都不要信"},
       {"瀚漠孤烟", "一个人的烽火台"}}}},
    {{"治愈", "悬疑", "家庭"},
     {{{"极光慢递", "在世界尽头，重新开始"},
       {"雪线小屋", "炉火旁，没有陌生人"},
       {"长夜六十天", "太阳回来前找到她"},
       {"冰湖回声", "湖面之下，有人应答"},
       {"北纬七十度的家", "最冷的地方，最暖的人"},
       {"白原追光", "一生一次的绿色夜空"},
       {"霜降电台", "只有一位听众的节目"},
       {"冬眠旅馆", "睡一觉，春天就来"},
       {"雪落无痕处", "没有脚印的访客"}}}},
    {{"爱情", "青春", "古装"},
     {{{"一枝春信", "花开之前，先遇见你"},
       {"绯樱坡道", "那年四月，风很温柔"},
       {"折梅寄远", "江南所有，都想给你"},
       {"花影迟迟", "慢一点，也来得及"},
       {"月下海棠笺", "落款是你的名字"},
       {"十七岁的花期", "我们都曾盛开过"},
       {"棠梨深巷", "巷子很深，心事很浅"},
       {"落英帖", "写给春天的告别信"},
       {"杏雨初晴", "等雨停，也等你"}}}},
    {{"悬疑", "犯罪", "都市"},
     {{{"雨巷第三人", "雨水洗不掉所有痕迹"},
       {"红伞疑云", "她只在雨天出现"},
       {"梅雨档案", "二十年，雨没有停过"},
       {"路灯下的证人", "他看见了，却不能说"},
       {"湿透的谎言", "每个人都少说了一句"},
       {"凌晨四点的雨", "天亮前的最后一通电话"},
       {"借伞", "有借，未必有还"},
       {"积水倒影", "倒影里多了一个人"},
       {"骤雨将歇", "真相总在雨后"}}}},
    {{"奇幻", "治愈", "自然"},
     {{{"萤森秘语", "跟着光走，别回头"},
       {"杉林守望人", "一棵树，一百年"},
       {"苔径深处", "迷路的人才找得到"},
       {"林间慢半拍", "把日子过成年轮"},
       {"雾杉谷", "山谷每天换一个出口"},
       {"树梢上的夏天", "那个暑假没有结束"},
       {"晨露巡山记", "森林醒来的第一分钟"},
       {"青木归途", "落叶知道回家的路"},
       {"万叶低语", "听，它们在说你"}}}},
    {{"悬疑", "科幻", "喜剧"},
     {{{"第十三道门", "推开之前，想清楚"},
       {"回廊悖论", "出口就是入口"},
       {"对称的人", "另一个我，先到一步"},
       {"白昼迷宫局", "规则只有一条：别眨眼"},
       {"阶梯尽处", "向上，还是向下"},
       {"明日样板间", "欢迎入住你的未来"},
       {"拱门之后", "每一步都是选择"},
       {"无限候场", "下一位，还是你"},
       {"折叠星期三", "这一天，过了九遍"}}}},
    {{"喜剧", "家庭", "青春"},
     {{{"乘风去远方", "烦恼太重，就飞高一点"},
       {"云上假期", "全家出逃的第一天"},
       {"麦浪飞行社", "小镇少年的天空计划"},
       {"慢慢升空", "人生不必赶路"},
       {"晴天合唱团", "跑调也要大声唱"},
       {"外婆的热气球", "八十岁，正好出发"},
       {"风向正好", "去哪里，问风吧"},
       {"山丘那边见", "约好了，就一定到"},
       {"离地三千尺", "换个高度看生活"}}}},
};

// The figures follow from the position alone, by strides that share no factor, so that tags mix
// evenly and the catalogue is the same on every machine.
Drama MakeDrama(int index) {
  // Holds positions in kKinds, so an entry must be below 5. The cycle has 23 entries and the one
  // for episodes 7, neither of which shares a factor with the 12 scenes, so a scene does not
  // always meet the same kind or length.
  constexpr int kKindCycle[] = {0, 0, 0, 0, 0, 1, 2, 1, 0, 3, 2, 0,
                                0, 1, 2, 0, 4, 1, 0, 0, 4, 2, 3};
  constexpr int kEpisodeCycle[] = {12, 8, 24, 16, 10, 36, 6};
  const int id = demo::kFreeDrama + index;
  // Scenes change with every drama and variants after each round of 12. Position 15 is 1 * 12 + 3:
  // variant 1 of the fourth family, "上元旧约", with id 1016.
  const int variant = index / kSceneCount;
  const Family& family = kFamilies[index % kSceneCount];
  const bool upcoming = index >= demo::kReleasedDramas;
  // These dramas are forced to be of the first kind, a TV series. The cycle alone would make 1037,
  // at position 36, a movie (36 % 23 = 13), and so leave it a single episode.
  const bool long_episodes =
      id == demo::kLongDrama || id == demo::kVipDrama || id == demo::kPrerollDrama;
  const Kind kind = kKinds[long_episodes ? 0 : kKindCycle[index % std::size(kKindCycle)]];

  Access access = Access::kPlayable;
  // The order matters: the refusal comes last and overrides whatever was set before it.
  if (upcoming || id == demo::kTrailerOnlyDrama) access = Access::kTrailerOnly;
  if (id == demo::kRefusedDrama) access = Access::kRefused;

  // % and * bind equally, from left to right: position 3 has a heat of 9860 - (3 * 47 % 109) * 67
  // = 7716. As 109 is prime and larger than the catalogue, no two dramas share a heat, and the
  // lowest is 2624. Scores run from 9.6 down to 6.8, and released ages from 0 to 5. The VIP flag
  // comes from the position too: kVipDrama has it because 24 % 5 is 4, so changing an id in demo.h
  // or a stride here can break what demo.h promises.
  return {.id = id,
          .title = family.stories[variant].title,
          .tagline = family.stories[variant].tagline,
          .scene = static_cast<Scene>(index % kSceneCount),
          .variant = variant,
          .kind = kind,
          .area = kAreas[index % 7 % std::size(kAreas)],
          .genres = {family.genres[variant % 3], family.genres[(variant + 1) % 3]},
          .age = upcoming ? 0 : index * index % 13 % 6,
          .score = (96 - index * 11 % 29) / 10.0,
          .heat = 9860 - index * 47 % 109 * 67,
          .episodes = id == demo::kLongListDrama ? demo::kLongListEpisodes
                      : kind.code == "MOVIE"     ? 1
                                                 : kEpisodeCycle[index % std::size(kEpisodeCycle)],
          .access = access,
          .vip = index % 5 == 4 || index % 17 == 6,
          .ultra_hd = long_episodes || index % 7 == 2,
          .exclusive = index % 5 < 2,
          .long_episodes = long_episodes,
          .hls = id == demo::kHlsDrama};
}

}  // namespace

std::span<const Drama> AllDramas() {
  // A local static is initialised once even if several threads arrive together, and callers share
  // the one array.
  static const auto dramas = [] {
    std::array<Drama, kDramaCount> made{};
    for (int index = 0; index < kDramaCount; ++index) made[index] = MakeDrama(index);
    return made;
  }();
  return dramas;
}

std::span<const Drama> ReleasedDramas() {
  return AllDramas().first(demo::kReleasedDramas);
}

std::span<const Drama> UpcomingDramas() {
  return AllDramas().subspan(demo::kReleasedDramas);
}

const Drama* FindDrama(long long id) {
  if (id == demo::kWideIdDrama) {
    // A copy of the first drama in which only the id differs. It is static so that the returned
    // pointer stays valid. Being outside the array, it never turns up in a selection made from
    // AllDramas.
    static const Drama wide = [] {
      Drama drama = AllDramas()[0];
      drama.id = demo::kWideIdDrama;
      return drama;
    }();
    return &wide;
  }
  // Accepts 1001 to 1108. The id is compared as a long long before it becomes an index, so a large
  // one can't be cut down to a valid position.
  const bool known = id >= demo::kFreeDrama && id < demo::kFreeDrama + kDramaCount;
  return known ? &AllDramas()[id - demo::kFreeDrama] : nullptr;
}

}  // namespace local_service
