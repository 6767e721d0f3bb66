#include <atomic>
#include <future>
#include <sstream>

#include "QvClient/data/env/env_manager.h"
#include "platform/os/folders.h"
#include "tests/support/api/api_fixture.h"
#include "tests/support/main/log_text.h"

namespace {

namespace fs = std::filesystem;
using test::Reply;
using test::ScriptedServer;

WString Wide(const fs::path& path) {
  return nbase::Utf8ToWide(path.string());
}

class DomainTest : public ApiTest {
 protected:
  bool Select() {
    api_.SelectDomain([done = Keep()](bool found) { done(found ? "found" : "none"); });
    return Answer() == "found";
  }

  static std::string Entry(const std::string& base) {
    const auto mark = base.find("://");
    return R"({"scheme":")" + base.substr(0, mark) + R"(","domain":")" + base.substr(mark + 3) +
           R"("})";
  }

  ScriptedServer broken_{Reply::Http(503, "")};
};

TEST_F(DomainTest, ADeadDefaultFallsOverToTheListAndTheWinnerIsRemembered) {
  const ScriptedServer list(
      Reply::Http(200, "[" + Entry(broken_.Url()) + "," + Entry(server_.Url()) + "]"));
  test::UseServiceConfig({{"api_base", broken_.Url()}, {"domain_list_url", list.Url("/list")}});

  ASSERT_TRUE(Select());
  api_.RequestTopHome("T", Keep());
  EXPECT_EQ(Answer(), kAccepted);
  EXPECT_EQ(CQvClientEnvManager::GetInstance().GetSettings().domain, server_.Url());

  ASSERT_TRUE(Select());
  EXPECT_EQ(broken_.Requests().size(), 1u);
  EXPECT_EQ(list.Requests().size(), 1u);
}

TEST_F(DomainTest, TheSavedHostOverridesNeitherTheTestMarkerNorBrokenSettings) {
  const ScriptedServer production(Reply::Http(200, ""));
  const ScriptedServer staging(Reply::Http(200, ""));
  const fs::path settings = std::getenv("QV_SERVICE_CONFIG");
  test::WriteFile(settings, R"({"api_base":")" + production.Url() + R"(","test":{"api_base":")" +
                                staging.Url() + R"("}})");
  ASSERT_TRUE(Select());

  const fs::path marker = os::DataFolder() + "QV_TEST";
  test::WriteFile(marker, "");
  ASSERT_TRUE(Select());
  EXPECT_EQ(api_.GetApiBase(), staging.Url());
  fs::remove(marker);
  ASSERT_TRUE(Select());
  EXPECT_EQ(api_.GetApiBase(), production.Url());

  test::WriteFile(settings, "{");
  EXPECT_FALSE(Select());
}

TEST_F(DomainTest, APlainHostElsewhereIsNeverChosen) {
  // "127.1" reaches the same server, without being one of the names known to be local.
  const ScriptedServer plain(Reply::Http(200, ""));
  const std::string elsewhere = "http://127.1" + plain.Url().substr(plain.Url().rfind(':'));
  const ScriptedServer list(Reply::Http(200, "[" + Entry(elsewhere) + "]"));
  test::UseServiceConfig({{"api_base", broken_.Url()}, {"domain_list_url", list.Url("/list")}});

  EXPECT_FALSE(Select());
  EXPECT_TRUE(plain.Requests().empty());
  EXPECT_EQ(api_.GetApiBase(), broken_.Url());
}

class FileTest : public ApiTest {
 protected:
  CDataCenter::FileCompletion KeepFile() {
    return [done = Keep(), this](bool ok, std::int64_t bytes, const WString& path) {
      EXPECT_EQ(path, Wide(file_));
      done(ok ? std::to_string(bytes) : "failed");
    };
  }

  const fs::path file_ = test::Home() / "files" / "图";
  const bool created_ = fs::create_directory(file_.parent_path());
};

TEST_F(FileTest, PicturesArriveWithoutTheApisHeadersAndErrorPagesDoNot) {
  script_ = [](const test::ReceivedRequest& request) {
    return request.target == "/a.jpg" ? Reply::Http(200, "pixels") : Reply::Http(404, "missing");
  };
  api_.DownloadPosterImage(server_.Url("/a.jpg"), Wide(file_), KeepFile());
  EXPECT_EQ(Answer(), "6");
  EXPECT_EQ(test::ReadFile(file_), "pixels");
  api_.DownloadPosterImage(server_.Url("/b.jpg"), Wide(file_), KeepFile());
  EXPECT_EQ(Answer(), "failed");

  api_.RequestPlainBody(server_.Url("/a.jpg"), Keep());
  EXPECT_EQ(Answer(), "pixels");
  api_.RequestPlainBody(server_.Url("/b.jpg"), Keep());
  EXPECT_EQ(Answer(), "");
  for (const auto& request : server_.Requests()) EXPECT_EQ(request.Field("aliId"), "");

  // An address of any length is quoted only in part.
  LogText log;
  api_.DownloadPosterImage(server_.Url("/" + std::string(100'000, 'p') + ".jpg"), Wide(file_),
                           KeepFile());
  Answer();
  std::istringstream lines(log.Get());
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 1200u);
}

TEST_F(FileTest, APictureWhoseOwnerWentWhileItWasQueuedIsNotFetched) {
  std::promise<void> release;
  script_ = [gate = release.get_future().share()](auto&) {
    gate.wait();
    return Reply::Http(200, "pixels");
  };
  const auto fetch = [&](const char* name) {
    return api_.DownloadPosterImage(server_.Url(name), Wide(file_),
                                    [name, done = Keep()](bool, auto, auto&) { done(name); });
  };
  api_.DownloadPosterImage(server_.Url("/first"), Wide(file_), {});
  {
    CancelableClient owner;
    owner.AddTaskToken(fetch("/gone"));
  }
  fetch("/last");
  release.set_value();

  EXPECT_EQ(Answer(), "/last");
  EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(FileTest, ACutDanmakuFileLeavesTheCachedOne) {
  script_ = [](const test::ReceivedRequest& request) {
    Reply reply = Reply::Http(200, request.target);
    if (request.target.ends_with("cut")) reply.bytes.pop_back();
    return reply;
  };
  api_.DownloadDanmuFile("8", Wide(file_), KeepFile());
  Answer();
  EXPECT_EQ(test::ReadFile(file_), "/v1/produce/danmu/EPISODE/8");
  api_.DownloadChoiceDanmuFile("8", Wide(file_), KeepFile());
  Answer();
  api_.DownloadDanmuFile("cut", Wide(file_), KeepFile());

  EXPECT_EQ(Answer(), "failed");
  EXPECT_EQ(test::ReadFile(file_), "/v1/produce/danmu/choice/EPISODE/8");
  EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), {}), 1);
}

TEST_F(FileTest, LargeFilesResumeOnTheirOwnThreads) {
  script_ = [](auto&) { return Reply::Http(206, "def", {"Content-Range: bytes 3-5/6"}); };
  using Start = std::function<void(const WString&, const utility::net::DownloadCallback&)>;
  const std::string url = server_.Url("/file");
  const std::pair<Start, ThreadId> downloads[] = {{[&](const WString& path, const auto& progress) {
                                                     api_.DownloadUpdatePackage(url, path, 3,
                                                                                progress);
                                                   },
                                                   kThreadLargeFile},
                                                  // Measures the partial file itself.
                                                  {[&](const WString& path, const auto& progress) {
                                                     api_.DownloadEpisodeFile(url, path, progress);
                                                   },
                                                   kThreadVideoDownload}};
  for (const auto& [download, thread] : downloads) {
    test::WriteFile(file_, "abc");
    std::atomic<bool> reported_there = false;
    download(Wide(file_), [&, id = thread](auto&&...) {
      reported_there = nbase::ThreadManager::IsCurrentThread(id);
      return utility::net::DOWNLOAD_CALLBACK_CONTINUE;
    });
    Drain(thread);
    EXPECT_TRUE(reported_there);
    EXPECT_EQ(test::ReadFile(file_), "abcdef");
    EXPECT_EQ(LastRequest().Field("Range"), "bytes=3-");
    EXPECT_EQ(LastRequest().Field("Referer"), "http://JzClient.Update.Boost.Beast");
  }
}

TEST_F(FileTest, APictureIsStoredOnlyWithAnUploadToken) {
  script_ = [](const test::ReceivedRequest& request) {
    if (request.method == "POST") return Reply::Http(200, R"({"key":"key"})");
    // A plain host that the storage names is not taken: the file goes to the configured one.
    if (request.target.starts_with("/v1/hosts")) {
      return Reply::Http(200, R"({"up":["http://elsewhere.invalid"]})");
    }
    return Reply::Http(200, request.Field("token") == "T"
                                ? R"({"code":"0000","data":{"token":"up","fileKey":"key"}})"
                                : R"({"code":"1001"})");
  };
  test::WriteFile(file_, "pixels");
  api_.UploadPicture("T", Wide(file_), Keep());
  EXPECT_EQ(Answer(), "key");
  EXPECT_THAT(server_.Requests()[0].target, testing::EndsWith("Filename=%E5%9B%BE&type=comment"));
  EXPECT_EQ(server_.Requests()[1].target, "/v1/hosts?token=up");
  EXPECT_EQ(LastRequest().FormPart("file"), "pixels");

  api_.UploadPicture("expired", Wide(file_), Keep());
  EXPECT_EQ(Answer(), "");
  EXPECT_EQ(server_.Requests().size(), 4u);
}

TEST_F(FileTest, ShutdownDoesNotWorkOffAQueueForASilentService) {
  script_ = [](auto&) { return Reply::Silence(); };
  bool completed = false;
  for (int i = 0; i < 200; ++i) {
    api_.RequestTopHome(
        "", CDataCenter::Parsed(CDataCenter::ReadText, [&](const auto&) { completed = true; }));
    api_.DownloadPosterImage(server_.Url("/a"), Wide(file_), [&](auto&&...) { completed = true; });
    api_.UploadTrackingEvent("{}");
  }
  api_.Shutdown();
  StopWorkers();
  nbase::MessageLoop::Current()->RunDueTasks();

  EXPECT_FALSE(completed);
  EXPECT_LE(server_.Requests().size(), 3u);
}

TEST_F(ApiTest, UsageEventsGoOutAsTheyAre) {
  api_.UploadTrackingEvent("{好}");
  Drain(kThreadDefault);
  EXPECT_EQ(LastRequest().target, "/event/tracking/upload");
  EXPECT_EQ(LastRequest().body, "{好}");
  EXPECT_EQ(LastRequest().Field("aliId"), "");
}

}  // namespace
