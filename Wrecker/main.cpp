// The crash reporter. The dump writer starts it with --mode=CRASH and the feedback command with
// --mode=FEEDBACK; edition A adds --edition=A. It shows nothing and always exits with 0.

#include <glog/logging.h>

#include <clocale>

#include "Wrecker/report.h"
#include "platform/os/folders.h"
#include "utility/file_system.h"
#include "utility/string.h"

namespace {

void StartLogging() {
  using utility::fs::FileSystem;
  google::InitGoogleLogging("Wrecker");
  // Before the client's first start there is no log folder yet.
  const std::string folder = utility::string::ws2s(FileSystem::get_log_dir());
  os::CreatePrivateFolders(folder);
  for (const auto severity : {google::GLOG_INFO, google::GLOG_WARNING, google::GLOG_ERROR}) {
    const std::string base = folder + "Wrecker-" + google::GetLogSeverityName(severity) + ".log";
    google::SetLogDestination(severity, base.c_str());
    google::SetLogSymlink(severity, "");
  }
  // This run's own log goes into the archive too.
  FLAGS_logbufsecs = 0;
}

int wWinMain(utility::string::CommandLine switches) {
  const auto& edition = switches[u"edition"] == u"A" ? wrecker::kEditionA : wrecker::kEditionB;
  os::SetProductWord(edition.program);
  // libarchive reads file names in the locale's encoding.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  StartLogging();

  wrecker::Run(edition, switches[u"mode"] == u"CRASH" ? wrecker::Occasion::kCrash
                                                      : wrecker::Occasion::kFeedback);

  LOG(INFO) << "wWinMain  " << edition.program << " exit.";
  google::ShutdownGoogleLogging();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return wWinMain(utility::string::parse_cmdline(argc, argv));
}
