#pragma once

// How wide the side panel's lists and texts are, a figure of the theme: the panel is as narrow in
// full screen. UI thread only.
int GetSidePanelColumnWidth();
