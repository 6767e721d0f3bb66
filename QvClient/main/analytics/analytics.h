#pragma once

#include <map>
#include <string>

// Tells the service what the user does. Every reporter returns at once, and an event that cannot
// be sent is lost. Any thread. The reporters of playback are in play_events.h.
namespace analytics {

using EventRecord = std::map<std::string, std::string>;

enum class KeywordType { kTyped = 0, kSuggestion = 1, kHistory = 2 };

void ReportAppStart();
void ReportLoginSuccess();
void ReportErrorPingback(const std::string& code, const std::string& detail);

void ReportContentClick(const std::string& uuid, const std::string& name, const std::string& id,
                        const std::string& channel, const std::string& page,
                        const std::string& content_type);
// The extra keys replace others of the same name.
void ReportContentClickFromSection(const std::string& uuid, const std::string& name,
                                   const std::string& id, const std::string& page,
                                   const std::string& group, const std::string& section,
                                   const std::string& content_type, const std::string& channel,
                                   const EventRecord& extra_keys = {});
void ReportContentExposure(const std::string& name, const std::string& id,
                           const std::string& channel, const std::string& page,
                           const std::string& content_type);
void ReportContentExposureFromSection(const std::string& name, const std::string& id,
                                      const std::string& page, const std::string& group,
                                      const std::string& section, const std::string& content_type,
                                      const std::string& channel,
                                      const EventRecord& extra_keys = {});
void ReportContentView(const std::string& name, const std::string& id,
                       const std::string& content_type);
void ReportBingeWatching(bool on, const std::string& video_name, const std::string& video_id,
                         const std::string& page, const std::string& channel);

void ReportModularExposure(const std::string& page, const std::string& module);
void ReportModularClick(const std::string& page, const std::string& button);
void ReportRealplayerClick(const std::string& button, const std::string& module,
                           const std::string& status);

void ReportSearchClick(const std::string& channel);
void ReportSearchSuccess(const std::string& keyword, KeywordType type, const std::string& portal,
                         bool has_recommendation);
void ReportSearchResult(const std::string& keyword, KeywordType type, bool has_recommendation);

// JSON texts whose placeholders the uninstaller fills in before it sends them.
std::string BuildUninstallPingbackTemplate();
std::string BuildUninstallReasonTemplate();

}  // namespace analytics
