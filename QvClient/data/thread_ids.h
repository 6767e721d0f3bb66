#pragma once

// The client's threads. Work names one of these and never a thread object.
enum ThreadId : int {
  kThreadUi = 0,
  kThreadAvatarUi = 1,  // Served by the UI thread: the kit has only one.
  kThreadDb = 2,
  kThreadFile = 3,
  kThreadPlayer = 4,
  kThreadUpcomingPlayer = 5,
  kThreadBannerPlayer = 6,
  kThreadPipeServer = 7,
  kThreadLargeFile = 8,
  kThreadVideoDownload = 9,
  kThreadBannerImage = 10,
  kThreadPosterImage1 = 11,
  kThreadPosterImage2 = 12,
  kThreadPosterImage3 = 13,
  kThreadNet = 14,
  kThreadNetChannel = 15,
  kThreadNetPlayer = 16,
  kThreadSubtitle1 = 17,
  kThreadSubtitle2 = 18,
  kThreadSubtitleEnd = 19,
  kThreadLog = 20,
  kThreadPingback = 21,
  kThreadLenovoSdk = 22,
  kThreadMonitor = 23,
  kThreadDefault = 24,
  kThreadCount
};
