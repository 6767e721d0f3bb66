#pragma once

#include "QvClient/playback/engine_messages.h"
#include "platform/kit/message.h"

// The client's own window messages. The media engine's begin at 0x8400.

// Between a dialog or tip and the window that opened it.
inline constexpr UINT UWM_TIP_LOST_FOCUS = WM_APP + 0x70;
inline constexpr UINT UWM_MODAL_END = WM_APP + 0x82;  // CModalWindow handles it for every parent.
inline constexpr UINT UWM_HIDE_OBSCURE_COVER = WM_APP + 0x84;
inline constexpr UINT UWM_NOTIFY_PARENT = WM_APP + 0x85;  // wparam: a code; payload: its datum

// Codes of UWM_NOTIFY_PARENT. A window that doesn't know one passes it on to its own parent.
inline constexpr WPARAM kNotifyHeadImageChanged = WM_APP + 0x86;  // The picture's path, a WString.

// To the main window.
inline constexpr UINT UWM_CHANNEL_PAGE_RETRY = WM_APP + 0x69;
inline constexpr UINT UWM_BANNER_SELECTED = WM_APP + 0x7F;  // payload: channel::BannerAlbumStruct
inline constexpr UINT UWM_TOPBAR_EVENT = WM_APP + 0x80;     // See frame/main/top_bar.h.

// Search pages. A hot-list row: wparam 0 when the pointer came onto it, 1 when it left; lparam its
// place from 0. A card that changed its content asks for a new layout with the other.
inline constexpr UINT UWM_SEARCH_HOT_ROW_HOVER = WM_APP + 0x7C;
inline constexpr UINT UWM_SEARCH_RELAYOUT = WM_APP + 0x83;

// From a video window to its parent, besides UWM_PLAYER_COMMAND_DONE.
inline constexpr UINT UWM_PLAYER_ANCHOR_MOUSE_ENTER = WM_APP + 0x6A;
inline constexpr UINT UWM_PLAYER_ANCHOR_MOUSE_LEAVE = WM_APP + 0x6B;

// The upcoming page and the calendar.
inline constexpr UINT UWM_UPCOMING_QUERY_CHANGED = WM_APP + 0x6C;
inline constexpr UINT UWM_UPCOMING_LOAD_MORE = WM_APP + 0x6D;
inline constexpr UINT UWM_UPCOMING_COVER_DURATION = WM_APP + 0x6E;
inline constexpr UINT UWM_FAVORITE_STATE_CHANGED = WM_APP + 0x6F;
// From a card to its window, which shows the text as a notice over its parent. payload: a WString.
inline constexpr UINT UWM_SHOW_NOTICE = WM_APP + 0x88;

// From the comment boxes to the player's side panel.
inline constexpr UINT UWM_COMMENT_OPEN_DRAMA_DETAIL = WM_APP + 0x71;
inline constexpr UINT UWM_COMMENT_SHOW_IMAGE = WM_APP + 0x73;
inline constexpr UINT UWM_COMMENT_REPLY = WM_APP + 0x74;
inline constexpr UINT UWM_COMMENT_IMAGE_CLOSED = WM_APP + 0x75;
inline constexpr UINT UWM_REPLY_IMAGE_CLOSED = WM_APP + 0x76;
inline constexpr UINT UWM_COMMENT_LIKE = WM_APP + 0x77;
inline constexpr UINT UWM_COMMENT_MENU = WM_APP + 0x79;
inline constexpr UINT UWM_COMMENT_MENU_LEAVE = WM_APP + 0x7A;
inline constexpr UINT UWM_COMMENT_OPEN_DETAIL = WM_APP + 0x7D;

// Danmaku. To the cover: wparam 1 opens the settings, 0 closes them, as their loss of focus does.
inline constexpr UINT WM_DANMU_SETTINGS_POPUP = UWM_TIP_LOST_FOCUS;
inline constexpr UINT UWM_DANMU_TICK = WM_APP + 0x7B;

// The download lists.
inline constexpr UINT UWM_DELETE_DOWNLOADED_TASK = WM_APP + 0x01;
inline constexpr UINT UWM_DOWNLOAD_TASK_COMMAND = WM_APP + 0x87;
