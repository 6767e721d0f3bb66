/*
 * Drives a real browser control in a window against local scripted servers, and checks loading,
 * input, calls in both directions and the origin that a call is given. The served pages call
 * `say`, which the fixture registers at each load end and which gathers the calls in `calls_`.
 * Tests wait for a number of calls, compare their arguments and may answer later through the reply
 * kept in each call.
 */
#include "platform/web/cef_control.h"

#include <gmock/gmock.h>

#include "platform/web/cef_manager.h"
#include "tests/support/scripted_server/scripted_server.h"
#include "tests/support/ui/ui_test.h"

namespace web {
namespace {

using test::ScriptedServer;
using test::WaitFor;
using testing::ElementsAre;

class PlainWindow : public ui::Window {
  std::string GetWindowClassName() const override { return "PlainWindow"; }
};

// A page whose script can `say(value)` to the test.
test::Reply Page(const std::string& html) {
  // `say` is defined ahead of `html`, so inline scripts can use it while the page is still
  // loading. Such a call comes before the load end at which the fixture registers its function,
  // and still has to arrive.
  return test::Reply::Http(
      200, "<script>say = (x, then) => NimCefWebInstance.call('say', x, then)</script>" + html,
      {"Content-Type: text/html; charset=utf-8"});
}

bool IsChromiumLoaded() {
  // The maps file lists the libraries mapped into this process, so the engine's name appears there
  // once it has been loaded.
  return test::ReadFile("/proc/self/maps").find("WebEngineCore") != std::string::npos;
}

class CefControlTest : public test::UiTest {
 protected:
  CefControlTest() {
    CefManager::GetInstance().Initialize({test::Home() / "web", ScriptedServer::CaFile()});
    window_->Resize({400, 300});
    window_->Show(ui::Activation::kTakeFocus);
    browser_->AttachLoadEnd([this] {
      ++loads_;
      browser_->RegisterFunction("say", [this](const PageCall& call) { calls_.push_back(call); });
    });
  }

  ~CefControlTest() override { CefManager::GetInstance().UnInitialize(); }

  // What the pages said, once that is `count` things.
  std::vector<std::string> Said(std::size_t count) {
    // Returns everything said so far, which may be more than `count`; an ElementsAre on the result
    // therefore fails on surplus calls too.
    EXPECT_TRUE(WaitFor([&] { return calls_.size() >= count; }));
    std::vector<std::string> said;
    for (const PageCall& call : calls_) said.push_back(call.argument);
    return said;
  }

  ui::Window* window_ = ui::Window::Create(std::make_unique<PlainWindow>(), {});
  // Built inside the root of `window_`, so it must be declared after it.
  CefControl* browser_ = window_->GetRoot()->Emplace<CefControl>();
  int loads_ = 0;
  std::vector<PageCall> calls_;
};

TEST_F(CefControlTest, StartsWithTheFirstPageShowsItAndTakesInput) {
  const ScriptedServer server(
      Page("<body style='margin:0'><input style='width:100%;height:100%;background:#00f' "
           "oninput='say(this.value)' onclick='say(0)'>"));
  test::Settle();
  EXPECT_FALSE(IsChromiumLoaded());

  browser_->LoadURL(server.Url());
  EXPECT_TRUE(IsChromiumLoaded());
  // Pixels are 0xAARRGGBB, so the input's #00f reads as opaque blue. The point lies near the far
  // corner of the 400 by 300 window, which shows that the page fills it.
  ASSERT_TRUE(WaitFor([&] { return test::PixelAt(window_->GetHWND(), {350, 250}) == 0xFF0000FF; }));
  test::Click(browser_);
  ASSERT_THAT(Said(1), ElementsAre("0"));
  test::Type(u"a");
  // Arguments arrive as JSON text: the number is 0, while the typed letter keeps its quotes. The
  // click also gave the input the focus that typing needs.
  EXPECT_THAT(Said(2), ElementsAre("0", R"("a")"));
}

TEST_F(CefControlTest, CarriesEarlyCallsAndAwkwardTextsBothWays) {
  const ScriptedServer server(Page(R"(<script>
      NimCefWebInstance.register('echo', say);
      say({early: true}, (answer) => say(answer.text));
      onload = () => NimCefWebInstance.call('unknown', (answer, success) => say(success));
      </script>)"));
  browser_->LoadURL(server.Url());
  // The second entry is the success flag that the page got for calling a name nobody registered.
  ASSERT_THAT(Said(2), ElementsAre(R"({"early":true})", "false"));

  // Pasted into a script as it stands, this could end a string or the script block and run
  // `say(1)`. It is also a valid JSON string, written as JSON.stringify would write it, so it can
  // be compared unchanged after the round trip.
  const std::string awkward = R"("');say(1);//\"\\\n</script>剧😀")";
  calls_[0].reply(true, R"({"text":)" + awkward + "}");
  // The name must be looked up and not run as code; otherwise 'x' would turn up among the four
  // things said.
  browser_->CallJSFunction("say('x');echo", "1");
  browser_->CallJSFunction("echo", awkward);
  EXPECT_THAT(Said(4), ElementsAre(testing::_, testing::_, awkward, awkward));
}

TEST_F(CefControlTest, NamesTheTrueOriginAndAnswersOnlyTheDocumentThatAsked) {
  const ScriptedServer frame(Page(R"(<script>
      try { say('frame'); } catch { parent.postMessage('no bridge', '*'); }</script>)"));
  const ScriptedServer stranger(Page(R"(<script>
      self.origin = 'https://forged.invalid';
      addEventListener('bridge-to-page', (event) => say(JSON.parse(event.detail).json));
      onmessage = (event) => say([event.data, typeof qt]);
      </script><iframe src=")" + frame.Url() +
                                     R"("></iframe>)"));
  const ScriptedServer home(Page("<script>say('token?')</script>"));

  browser_->LoadURL(home.Url("/vip?token=1"));
  ASSERT_THAT(Said(1), ElementsAre(R"("token?")"));
  // Scheme, host and port alone: the path and its token are left out.
  EXPECT_EQ(calls_[0].origin, home.Url());

  browser_->LoadURL(stranger.Url());
  // The frame's `say` threw, so it fell back to a message to its parent, which passed it on here.
  ASSERT_THAT(Said(2), ElementsAre(testing::_, R"(["no bridge","undefined"])"));
  EXPECT_EQ(calls_[1].origin, stranger.Url());

  // This answers a document that has since been replaced. The new page says whatever reaches it as
  // a bridge event, so a stray "secret" would be the third thing said in place of "public".
  calls_[0].reply(true, "secret");
  calls_[1].reply(true, "public");
  EXPECT_EQ(Said(3).back(), R"("public")");
}

TEST_F(CefControlTest, GoesBackAndForwardAndReloads) {
  const ScriptedServer server(Page("<script>say(location.pathname)</script>"));
  const std::function<void()> steps[] = {
      [&] { browser_->LoadURL(server.Url("/a")); },
      [&] { browser_->LoadURL(server.Url("/b")); },
      [&] { browser_->GoBack(); },
      [&] { browser_->GoForward(); },
      [&] { browser_->Refresh(); },
      [&] { browser_->RefreshIgnoringCache(); },
  };
  for (int done = 0; const auto& step : steps) {
    step();
    ++done;
    // Waiting for both counts keeps a step from cutting off the load before it. The counts must
    // match exactly, so a step that loaded twice would show.
    ASSERT_TRUE(WaitFor([&] { return loads_ == done && std::ssize(calls_) == done; })) << done;
  }
  EXPECT_THAT(Said(6),
              ElementsAre(R"("/a")", R"("/b")", R"("/a")", R"("/b")", R"("/b")", R"("/b")"));
}

TEST_F(CefControlTest, TrustsTheConfiguredAuthorityAndNothingLess) {
  using enum ScriptedServer::Transport;
  const ScriptedServer untrusted(Page(""), kTlsUntrusted);
  const ScriptedServer wrong_name(Page(""), kTlsWrongName);
  const ScriptedServer expired(Page(""), kTlsExpired);
  std::string script;
  for (const ScriptedServer* server : {&untrusted, &wrong_name, &expired}) {
    // With no-cors a fetch from another origin succeeds without special headers, so a rejection
    // here is due to the certificate.
    script += "fetch('" + server->Url() + "', {mode: 'no-cors'}).then(() => say(1), () => say(0));";
  }
  const ScriptedServer trusted(Page("<script>" + script + "</script>"), kTls);
  browser_->LoadURL(trusted.Url());
  EXPECT_THAT(Said(3), ElementsAre("0", "0", "0"));
}

TEST_F(CefControlTest, APageMayCloseItsOwnWindow) {
  const ScriptedServer server(Page("<script>say(1); say(2)</script>"));
  const HWND handle = window_->GetHWND();
  browser_->RegisterFunction("say", [&](const PageCall& call) {
    calls_.push_back(call);
    window_->Destroy();
  });
  // The fixture's handler would register its own `say` at the load end and replace the one above.
  browser_->AttachLoadEnd({});
  browser_->LoadURL(server.Url());
  ASSERT_TRUE(WaitFor([&] { return !ui::IsWindow(handle); }));
  test::Settle();
  // The page spoke twice, but the window was gone after the first call, so the second must not be
  // delivered.
  ASSERT_EQ(calls_.size(), 1u);
  calls_[0].reply(true, "{}");
}

TEST(OriginOfTest, MatchesWhatAPageReports) {
  // A default port is dropped and another kept: 443 goes from https but stays on http. What stands
  // before the @ is a user name and not the host, and addresses without a web origin give an empty
  // text.
  const std::pair<const char*, const char*> cases[] = {
      {"HTTPS://Example.Test:443/a?token=1#b", "https://example.test"},
      {"http://trusted.test@127.0.0.1:443/", "http://127.0.0.1:443"},
      {"http://example.test:80", "http://example.test"},
      {"file:///etc/passwd", ""},
      {"about:blank", ""},
      {"", ""},
  };
  for (const auto& [url, origin] : cases) EXPECT_EQ(CefControl::OriginOf(url), origin) << url;
}

}  // namespace
}  // namespace web
