#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QvClient/data/channel/download.h"
#include "platform/base/text.h"

// Where the episodes go, and whose they are.

// Below this a task does not start.
inline constexpr std::uintmax_t kMinFreeDiskBytes = 500ull << 20;

// The folder for downloaded episodes, as the settings name it, whether it is there or not. When
// they name none, makes the default one and saves it. Empty when there never was one and none can
// be made.
WString ChooseDownloadFolder();

// The download folder, ending in "/"; empty when it is unset, missing or not an absolute path.
std::string DownloadFolder();
// Free bytes there for this user; nothing when that cannot be read.
std::optional<std::uintmax_t> FreeDiskBytes(const std::string& folder);

// The signed-in user's id in decimal; empty when nobody is.
std::string SignedInUserId();

// Whether a download may be asked of `address`: an http or https address that names a host. Any
// other can never work, and is not stored.
bool IsDownloadAddress(std::string_view address);

// The episode's file name in the download folder: a digest of what it is, and the address's
// extension when it is a plain one.
std::string DownloadFileName(const channel::DownloadTask& task, const std::string& address);

// Where a task's bytes go until its file is whole: its path with this after it.
inline constexpr char kPartialSuffix[] = ".jzdownload";
std::string PartialPath(const channel::DownloadTask& task);

// The size of the file there, 0 when there is none. It asks the disk: not on the UI thread.
std::int64_t FileSizeOf(const std::string& path);

// Whether `name` is one that DownloadFileName gives, or its partial file's.
bool IsEpisodeFileName(const std::string& name);

// The episode that a file in the download folder holds and whose it is, kept in the file's
// attributes beside its entity tag, so that the file is known again if its row is lost. A file
// system without attributes keeps none. Any thread.
void WriteEpisodeIdentity(const std::string& path, const channel::DownloadTask& task);
// What WriteEpisodeIdentity kept there; nothing when the file holds none, or one that another
// program or a damaged disk wrote.
std::optional<channel::DownloadTask> ReadEpisodeIdentity(const std::string& path);
// Whether the file keeps any such mark, readable or not.
bool HasEpisodeIdentity(const std::string& path);
