/*
 * Builds the web pages from HTML fragments and picks one by the request's path. Html puts the
 * shared head and the bridge script in front of a page's own markup, so that the page's scripts
 * can use `bridge` and `send`; Notice wraps a heading and a paragraph for the plain pages. Phone
 * alone touches the state: it confirms or expires the QR mark handed out last.
 */
#include "tools/local_service/api/state.h"
#include "tools/local_service/demo.h"
#include "tools/local_service/site/site.h"

namespace local_service {
namespace {

constexpr char kHead[] = R"html(<!doctype html><html lang="zh-CN"><meta charset="utf-8">
<style>
  body { margin: 0; min-height: 100vh; display: grid; place-content: center; text-align: center;
         font: 15px/1.8 "Noto Sans CJK SC", sans-serif; color: #ffffffb3;
         background: radial-gradient(at 50% 0, #3b2f22, #141516 70%); }
  h1 { margin: 0; color: #ffdd99; letter-spacing: .08em; }
  ul { display: flex; gap: 14px; margin: 22px 0; padding: 0; list-style: none; }
  li { padding: 20px 22px; border: 1px solid #ffdd9933; border-radius: 12px; background: #ffffff0a; }
  li b { display: block; font-size: 18px; color: #fff; }
  button { margin: 6px; padding: 9px 26px; border: 0; border-radius: 20px; font: inherit;
           color: #3b2a10; background: #ffdd99; cursor: pointer; }
  button:hover { background: #ffe9bb; }
</style>
)html";

// `send` gives a promise of the client's answer, which some commands never get.
constexpr char kBridgeScript[] = R"html(<script>
  const bridge = window.NimCefWebInstance;
  const send = (command, param) => new Promise(resolve => bridge?.call(
      'postMessageToPC', {function: 'qvjs://' + command, param}, resolve));
  send('on_page_loaded');
</script>
)html";

// refresh runs at load and again after a login. Without a name in the answer the page stays as
// signed out, and so it does in a plain browser, where there is no bridge and the promise from
// `send` never settles.
constexpr char kVipPage[] = R"html(<h1>VIP 会员</h1>
<p id="user">登录后查看会员状态</p>
<ul><li><b>会员片库</b>专享剧集随心看<li><b>AI 4K</b>每一帧都清晰<li><b>跳过片头</b>直达精彩<li><b>抢先看</b>新剧快人一步</ul>
<p><button id="login" onclick="send('login')">登录</button><button onclick="send('close')">关闭</button>
<p><small>演示页面，不会产生任何费用</small>
<script>
  async function refresh() {
    const {data} = await send('userInfo');
    if (!data.name) return;
    user.textContent = data.name + (data.vip ? '，你已是 VIP 会员' : '，你还不是 VIP 会员');
    login.hidden = true;
  }
  bridge?.register('on_login_succeed', refresh);
  refresh();
</script>
)html";

// Sends the commands of "?send=a,b" and reports each answer as a request that a test can read.
constexpr char kBridgePage[] = R"html(<h1>页面桥接</h1><pre id="log"></pre>
<script>
  const query = new URLSearchParams(location.search);
  function report(command, answer) {
    log.textContent += command + ' → ' + JSON.stringify(answer) + '\n';
    fetch('/bridge/report?command=' + command, {method: 'POST', body: JSON.stringify(answer)});
  }
  bridge?.register('on_login_succeed', () => report('on_login_succeed', {}));
  for (const command of (query.get('send') ?? 'ct,cv,userInfo').split(',')) {
    send(command, query.get('param') ?? '').then(answer => report(command, answer));
  }
</script>
)html";

Response Html(const std::string& title, const std::string& body) {
  // The parentheses make a std::string first, since two character arrays cannot be added. Title
  // and body go in unescaped, so both must be HTML already.
  return {.content_type = "text/html; charset=utf-8",
          .body = kHead + ("<title>" + title + "</title>\n") + kBridgeScript + body};
}

Response Notice(const std::string& title, const std::string& text) {
  return Html(title, "<h1>" + title + "</h1><p>" + text);
}

Response Agreement(const std::string& path) {
  const auto has = [&](const char* word) { return path.find(word) != path.npos; };
  const char* title = "用户协议";
  if (has("policy") || has("CONCEAL")) title = "隐私政策";
  // Tested last so that it wins: a path with both "children" and "policy" gets the children's
  // title.
  if (has("children") || has("CHILDREN")) title = "儿童隐私政策";
  return Notice(title, "这是本地演示服务。所有账号与数据只保存在这台电脑上。");
}

// Stands in for the mobile app, which would scan the QR code that was handed out last.
Response Phone(const Request& request, State& state) {
  // Looked up anew for each request, so a button acts on the code that is newest when it is
  // pressed, not the one current when the page was loaded.
  const std::string mark = state.qr_marks.last();
  if (request.method == "POST") {
    // The expire button sends no "confirm", and an absent parameter reads as empty, which selects
    // Expire below.
    const std::string phone = request.Param("confirm");
    const bool done =
        phone.empty() ? state.qr_marks.Expire(mark) : state.qr_marks.Confirm(mark, phone);
    return Notice("扫码登录", done ? "已完成。" : "没有等待扫描的二维码。");
  }
  std::string form = "选择账号，确认客户端正在显示的二维码。<form method=post>";
  for (const std::string phone :
       {demo::kPlainPhone, demo::kVipPhone, demo::kLapsedPhone, demo::kLifetimePhone}) {
    // The button's formaction replaces the form's own address, so the query tells which account
    // was chosen.
    form += "<button formaction='?confirm=" + phone + "'>" + state.accounts.ByPhone(phone).name +
            "<br>" + phone + "</button>";
  }
  return Notice("扫码登录", form + "<p><button formaction='?expire'>使二维码失效</button></form>");
}

}  // namespace

std::optional<Response> AnswerPage(const Request& request, State& state) {
  const std::string& path = request.path;
  if (path == "/vip") return Html("VIP 会员", kVipPage);
  if (path == "/bridge") return Html("页面桥接", kBridgePage);
  // An empty answer will do, since a test reads the recorded request: the command is in its query
  // and the client's answer, as JSON, in its body.
  if (path == "/bridge/report") return Response{};
  if (path == "/feedback")
    return Notice("意见反馈", "感谢你的反馈。演示服务不会把它发往任何地方。");
  if (path == "/feedback/list") return Notice("我的反馈", "还没有反馈记录。");
  if (path == "/app") return Notice("下载移动应用", "演示服务没有可供下载的移动应用。");
  if (path == "/phone") return Phone(request, state);
  if (path.starts_with("/agree/")) return Agreement(path);
  return std::nullopt;
}

}  // namespace local_service
