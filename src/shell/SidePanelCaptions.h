#pragma once

#include <QString>

// The captions of the main window's side panels, by which the window finds them.
namespace SidePanelCaptions {

inline const QString kActions = QStringLiteral("Actions");
inline const QString kPlaylists = QStringLiteral("Playlists");
inline const QString kEditTags = QStringLiteral("Edit tags");
inline const QString kMediaPlayer = QStringLiteral("MediaPlayer");
inline const QString kLog = QStringLiteral("Log");

} // namespace SidePanelCaptions
