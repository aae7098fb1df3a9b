#pragma once

// The objectName of every window, widget, menu and action that code, tests and language files
// look up. Language files address components by these names, so they never change once shipped;
// look a component up within its own window (two windows may hold controls of the same name).
//
// Names the program's command table gives are used as they stand (`btnScan`, `JvPlaylist`,
// `Selectall1`, ...). A menu entry or action whose handler is its own is named after the handler
// without "Click" (`ReadiTuneDB1Click` -> `ReadiTuneDB1`, `btnScanMobileClick` -> `btnScanMobile`).
// For the rest one rule holds:
//   - a menu entry that shares its handler with a named control, and a top-level menu or submenu:
//     its caption's letters and digits followed by the first number that is still free
//     ("Scan mobile" -> `Scanmobile1`, "Add file(s)..." in the Tracklist menu -> `Addfiles2`,
//     because the media library's entry owns `Addfiles1`);
//   - a button of the button panel (`SpeedBar`) that the table does not name: `sb` and its
//     handler's role ("Scan mobile..." -> `sbScan`);
//   - a side panel: `jvGroup` and its caption's letters (`jvGroupEditTags`), except the two the
//     table names (`jvGroupActions`, `JvGroupConverter`);
//   - other controls: a type prefix (`btn`, `cb`, `ed`, `combo`, `lbl`, `pnl`, `pm` for a pop-up
//     menu) and a role (`edArtist`, `pnlInfoHint`).
// Later features add their names here, under their window.
namespace ObjectNames {

// Windows.
inline constexpr char kMainWindow[] = "Form1";
inline constexpr char kOptionsDialog[] = "Form2";
inline constexpr char kDatabaseView[] = "FormDecrypt";
inline constexpr char kAboutBox[] = "AboutBox";

// Main window: the track list, the side bar and its panels.
inline constexpr char kTrackList[] = "JvPlaylist";
inline constexpr char kTrackListMenu[] = "TrackListMenu";
inline constexpr char kPlaylistList[] = "ListBoxPlayLists";
inline constexpr char kPlaylistListMenu[] = "pmPlaylists";
inline constexpr char kSideBar[] = "sbSidePanels";
inline constexpr char kActionsPanel[] = "jvGroupActions";
inline constexpr char kPlaylistsPanel[] = "jvGroupPlaylists";
inline constexpr char kEditTagsPanel[] = "jvGroupEditTags";
inline constexpr char kMediaDBPanel[] = "jvGroupMediaDB";
inline constexpr char kMediaPlayerPanel[] = "jvGroupMediaPlayer";
inline constexpr char kConverterPanel[] = "JvGroupConverter";
inline constexpr char kStatisticsPanel[] = "jvGroupStatistics";
inline constexpr char kLogPanel[] = "jvGroupLog";
inline constexpr char kDeletedPanel[] = "jvGroupDeleted";
inline constexpr char kInfoHint[] = "pnlInfoHint";
inline constexpr char kEmptyTrackListHint[] = "lblTracklistEmpty";
inline constexpr char kMediaPlayer[] = "MediaPlayer1";

// "Actions" panel.
inline constexpr char kScanButton[] = "btnScan";
inline constexpr char kUpdateMobileButton[] = "btnUpdateMobile";
inline constexpr char kReadDBBox[] = "cbReadDB";
inline constexpr char kReadFilesBox[] = "cbReadFiles";
inline constexpr char kResetButton[] = "btnResetProg";
inline constexpr char kDriveSelector[] = "JvDriveCombo1";
inline constexpr char kDetectionTimer[] = "TransFlashTimer";

// "Edit tags" panel.
inline constexpr char kArtistBox[] = "edArtist";
inline constexpr char kTitleBox[] = "edTitle";
inline constexpr char kAlbumBox[] = "edAlbum";
inline constexpr char kTimeBox[] = "edTime";
inline constexpr char kBitrateBox[] = "edBitrate";
inline constexpr char kSizeBox[] = "edSize";
inline constexpr char kPlayCountsBox[] = "edPlayCounts";
inline constexpr char kFileNameBox[] = "edFileName";

// "Log" panel.
inline constexpr char kLog[] = "MemoLog";
inline constexpr char kCopyingBar[] = "ProgressBar1";
inline constexpr char kEncodingBar[] = "ProgressBar2";
inline constexpr char kOverallBar[] = "ProgressAll";
inline constexpr char kAbortButton[] = "btnCancel";

// Button panel.
inline constexpr char kSpeedBar[] = "SpeedBar";
inline constexpr char kSpeedScan[] = "sbScan";
inline constexpr char kSpeedUpdateMobile[] = "sbUpdateMobile";
inline constexpr char kSpeedAddFile[] = "btnAddFile";
inline constexpr char kSpeedAddDirectory[] = "btnAddDIR";
inline constexpr char kSpeedRemove[] = "sbRemove";
inline constexpr char kSpeedMoveDown[] = "sbMoveDown";
inline constexpr char kSpeedMoveUp[] = "sbMoveUp";

// Menus.
inline constexpr char kFileMenu[] = "File1";
inline constexpr char kPhoneMenu[] = "Mobilephone1";
inline constexpr char kTracklistMenu[] = "Tracklist1";
inline constexpr char kPlaylistMenu[] = "Playlist1";
inline constexpr char kTracklistSortMenu[] = "Sort1";
inline constexpr char kMediaDatabaseMenu[] = "MediaDatabase1";
inline constexpr char kMediaDatabaseSortMenu[] = "Sort2";
inline constexpr char kQueueMenu[] = "Queue1";
inline constexpr char kToolsMenu[] = "Tools1";
inline constexpr char kHelpMenu[] = "Help1";
inline constexpr char kCopyToPlaylistMenu[] = "CopyToPlayListPopup1";

// Menu entries and actions.
inline constexpr char kOptions[] = "btnOptions";
inline constexpr char kExit[] = "Exit1";
inline constexpr char kScanMobile[] = "Scanmobile1";
inline constexpr char kUpdateMobile[] = "Updatemobile1";
inline constexpr char kScanForFiles[] = "btnScanMobile";
inline constexpr char kReadDatabase[] = "ReadiTuneDB1";
inline constexpr char kDeletePhoneDB[] = "DeletephoneDB1";
inline constexpr char kUseDemoCard[] = "Usedemocard1";
inline constexpr char kAddFiles[] = "Addfiles2";
inline constexpr char kAddDirectory[] = "Adddirectory2";
inline constexpr char kCheckDeadFiles[] = "Checkforbadfiles1";
inline constexpr char kRemoveSelected[] = "Removeselected1";
inline constexpr char kSelectAll[] = "Selectall1";
inline constexpr char kInvertSelection[] = "Inverseselection1";
inline constexpr char kSelectNone[] = "Selectnone1";
inline constexpr char kNewPlaylist[] = "mbNewPlst";
inline constexpr char kRenamePlaylist[] = "Renameplaylist1";
inline constexpr char kDeletePlaylist[] = "Deleteplaylist1";
inline constexpr char kClearPlaylists[] = "Clearplaylists2";
inline constexpr char kAbout[] = "JvSpeedItem1";
// Pop-up of the track list.
inline constexpr char kPopupAddFiles[] = "Addfiles3";
inline constexpr char kPopupRemove[] = "Removefiles1";
inline constexpr char kMoveUp[] = "MoveUp2";
inline constexpr char kMoveDown[] = "MoveDown2";
// Pop-up of the playlist list.
inline constexpr char kPopupNewPlaylist[] = "Newplaylist1";
inline constexpr char kPopupRenamePlaylist[] = "Renameplaylist2";
inline constexpr char kPopupDeletePlaylist[] = "Deleteplaylist2";

} // namespace ObjectNames
