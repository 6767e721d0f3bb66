/*
 * Brings up the process-wide services in the constructor and takes them down in the destructor.
 * Folders come first, then logging, the environment and the client's identity, then acceleration
 * and uploads, and last the download queue and the play, which report through what was set up
 * before them. CQvClientEnvManager carries results between the steps, such as the client ID and
 * whether acceleration started.
 */
#include "QvClient/main/client_services.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/downloads/download_files.h"
#include "QvClient/downloads/download_queue.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/analytics/play_events.h"
#include "QvClient/main/cache_folders.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/launch_command.h"
#include "QvClient/playback/play_service.h"
#include "platform/os/acceleration.h"
#include "platform/os/launcher.h"
#include "utility/client.h"
#include "utility/file_system.h"
#include "utility/service_config.h"
#include "utility/string.h"
#include "utility/upload/cloud_upload.h"
#include "utility/version.h"

namespace {

namespace client = utility::client;
using utility::fs::FileSystem;
using utility::string::ws2s;

// The one channel whose installers are named after a sub-channel.
constexpr char kChannelWithSubChannels[] = "sc19";

void LoadEnvironment(const LaunchCommand& command) {
  auto& environment = CQvClientEnvManager::GetInstance();
  // Reset and loading come before the setters, so that they can't undo what the command line says.
  environment.Reset();
  environment.load_settings();
  environment.SetLaunchMode(command.GetLaunchMode());
  environment.SetLaunchModeArg(command.mode);
  environment.SetLaunchFile(command.file);
  // A channel on the command line wins over the stored one. The test below reads the result back,
  // so it applies to either source.
  environment.SetChannelId(command.channel.empty() ? client::ReadChannelID() : command.channel);
  if (environment.GetChannelId() == kChannelWithSubChannels) {
    environment.SetSubChannelId(ParseSubChannelId(client::ReadInstallCmd()));
  }
}

// Moves the stored state on by one step per launch. With nothing usable stored, the first launch
// writes FIRST_START, the second LATER_START, and from then on nothing is written.
void AdvanceAppState() {
  const client::AppState state = client::ReadAppState();
  if (state == client::APP_STATE_FIRST_START) {
    client::WriteAppState(client::APP_STATE_LATER_START);
  } else if (state != client::APP_STATE_LATER_START) {
    client::WriteAppState(client::APP_STATE_FIRST_START);
  }
}

void IdentifyClient() {
  std::string id = client::ReadClientID();
  const bool generated = id.empty();
  if (generated) id = client::GenerateClientID();
  // Only a new ID is written. If that fails, this run still uses the ID, but the next one will
  // find none stored and generate another.
  const bool write_failed = generated && !client::WriteClientID(id);
  CQvClientEnvManager::GetInstance().SetClientId(id);
  LOG(INFO) << "wWinMain  " << GetEdition().program_word << " "
            << client::GetClientVersion().ToString() << " start. Client ID=" << id
            << (generated ? " generated," : ",") << (write_failed ? " write failed." : ".");
}

void StartAcceleration(const WString& workspace) {
  LOG(INFO) << "wWinMain begin init qiniu sdk.";
  const bool started =
      os::GetAccelerator().Start(ws2s(workspace), utility::GetServiceConfig().acceleration_token);
  LOG_IF(ERROR, !started) << "wWinMain TitanSDK_Start failed.";
  // The destructor reads this to decide whether there is anything to stop; a failed start is
  // logged and the client carries on.
  CQvClientEnvManager::GetInstance().SetTitanStarted(started);
}

}  // namespace

CClientServices::CClientServices(const LaunchCommand& command) {
  // Has to precede StartLogging, which falls back to the program's own directory when the log
  // folder doesn't exist.
  CheckCacheDirs();
  // An earlier run's pages for the browser, which it has long read.
  os::DeleteForwardingPages();
  StartLogging();
  // Has to precede the next steps: the client ID and the acceleration result are stored in the
  // environment that this resets.
  LoadEnvironment(command);
  AdvanceAppState();
  IdentifyClient();
  StartAcceleration(ChooseDownloadFolder());
  QiniuUpload_GlobalSetup();
  downloads_ = std::make_unique<CDownloadQueue>(DownloadQueueHooks{
      .report = analytics::ReportErrorPingback,
      .finished = [] { CEventHub::GetInstance().Notify(AppEvent::kDownloadFinished); }});
  play_ = std::make_unique<CPlayService>(analytics::MakePlayUsageHooks());
}

// The play and the queue are reset by hand because members are otherwise destroyed only after this
// body, when uploads, acceleration and logging would already be down. The log locks do wait until
// then, so they outlast the logger.
CClientServices::~CClientServices() {
  // Each stops before the services that it reports to. The player's window has let go of the play.
  play_.reset();
  downloads_.reset();
  QiniuUpload_GlobalCleanup();
  if (CQvClientEnvManager::GetInstance().IsTitanStarted()) os::GetAccelerator().Stop();
  google::ShutdownGoogleLogging();
}

void CClientServices::StartLogging() {
  const std::string_view program = GetEdition().program_word;
  const WString folder = FileSystem::path_file_exists(FileSystem::get_log_dir())
                             ? FileSystem::get_log_dir()
                             : FileSystem::GetCurrentProcessDirectory();
  // Keeps the file name exactly as it is built below, so that the file locked there is the one
  // glog writes.
  FLAGS_timestamp_in_logfile_name = false;
  FLAGS_logbuflevel = -1;  // No line may be lost in a crash.
  // glog expects a C string here, so the edition's program_word must be null-terminated.
  google::InitGoogleLogging(program.data());
  // An empty destination means no file of its own for this severity. glog also writes fatal
  // messages to the files of the lower severities, so they aren't lost.
  google::SetLogDestination(google::GLOG_FATAL, "");
  for (const int level : {google::GLOG_INFO, google::GLOG_WARNING, google::GLOG_ERROR}) {
    // The folder has to end in a separator, since the name is appended directly: a program word
    // abc gives abc-INFO.log in that folder.
    const std::string path =
        ws2s(folder).append(program) + "-" + google::GetLogSeverityName(level) + ".log";
    google::SetLogDestination(level, path.c_str());
    google::SetLogSymlink(level, "");
    // The open handle is kept for the life of this object. A file that can't be opened merely goes
    // without its lock.
    if (auto lock = os::File::Open(path, os::File::Mode::kAppend)) {
      log_locks_.push_back(std::move(*lock));
    }
  }
}
