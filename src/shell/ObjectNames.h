#pragma once

// The objectName of every window, widget, menu and action that code, tests and language files
// look up. Language files address components by these names, so they never change once shipped;
// look a component up within its own window (two windows may hold controls of the same name).
// Our captions are the English texts in the code and are translated by language files through
// these names only, never through Qt's tr(); Qt's translation files translate Qt's own texts.
//
// These are the widgets' names, not the names of the code that handles them: language files
// address widgets by them, so they keep the names the first language files used (`btnScan`,
// `JvPlaylist`, `Selectall1`, `ReadiTuneDB1`, `btnScanMobile`, ...), whatever the handler that
// runs is called (`PhoneController::scanPhoneForFiles` for `btnScanMobile`).
// The other names follow one rule:
//   - a menu entry that shares its handler with a named control, and a top-level menu or submenu:
//     its caption's letters and digits followed by the first number that is still free
//     ("Scan mobile" -> `Scanmobile1`, "Add file(s)..." in the Tracklist menu -> `Addfiles2`,
//     because the media library's entry owns `Addfiles1`);
//   - a button of the button panel (`SpeedBar`) without a name of its own there: `sb` and its
//     command's role ("Scan mobile..." -> `sbScan`);
//   - a side panel: `jvGroup` and its caption's letters (`jvGroupEditTags`), except the two those
//     files name (`jvGroupActions`, `JvGroupConverter`);
//   - a label that belongs to one control: see LabelOf below;
//   - other controls: a type prefix (`btn`, `cb`, `ed`, `combo`, `lbl`, `pnl`, `pm` for a pop-up
//     menu, `gb` for a group box, `pb` for a progress bar) and a role (`edArtist`, `pnlInfoHint`).
// Later features add their names here, under their window.
#include <QString>

namespace ObjectNames {

// The name of a label that belongs to one control: "lbl", the control's name and the label's
// role there, if any ("lblComboMP3Mode", "lbledTFTimeUnit" for its "msec", "lblTrackMP3QualLeft").
inline QString LabelOf(const QString &controlName, const char *role = "")
{
    return QLatin1String("lbl") + controlName + QLatin1String(role);
}

// Windows.
inline constexpr char kMainWindow[] = "Form1";
// A message too long for a message box (a queue's list of files), in a scrolling box.
inline constexpr char kLongMessage[] = "LongMessageBox";
// A question above a scrolling list (what processing a queue will do, above its files).
inline constexpr char kListQuestion[] = "ListQuestionBox";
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
// "MediaPlayer" panel: the loaded file's name, "Play", "Stop".
inline constexpr char kPlayerFile[] = "lblPlayerFile";
inline constexpr char kPlayButton[] = "btnPlay";
inline constexpr char kStopButton[] = "btnStop";

// "Actions" panel.
inline constexpr char kScanButton[] = "btnScan";
inline constexpr char kUpdateMobileButton[] = "btnUpdateMobile";
inline constexpr char kReadDBBox[] = "cbReadDB";
inline constexpr char kReadFilesBox[] = "cbReadFiles";
inline constexpr char kResetButton[] = "btnResetProg";
inline constexpr char kDriveSelector[] = "JvDriveCombo1";
inline constexpr char kDetectionTimer[] = "TransFlashTimer";
inline constexpr char kDriveSelectorLabel[] = "lblPhoneDrive";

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
// The files and time left of a long run, under the overall bar.
inline constexpr char kRunProgressLabel[] = "LabelRunProgress";
inline constexpr char kAbortButton[] = "btnCancel";

// "Music converter" panel. Its format list and the lists of its MP3 and AAC groups have the
// names of the options dialog's (kFormatList, kMp3BitrateModeList, ...): look them up within
// the panel.
inline constexpr char kConvertSelectedButton[] = "btnConvertSelected";
inline constexpr char kReplaceSourceBox[] = "cbReplaceSourceFiles";
inline constexpr char kDestinationDirBox[] = "DestinationDirEdit";
inline constexpr char kDestinationDirLabel[] = "lblDestinationDir";
inline constexpr char kDestinationDirBrowse[] = "btnBrowseDestinationDir";
inline constexpr char kCustomConvertBox[] = "cbCustomConvert";
inline constexpr char kFormatLabel[] = "lblEncodeTo";
inline constexpr char kConverterMp3Group[] = "GroupMP3";
inline constexpr char kConverterAacGroup[] = "GroupAAC";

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
// "Save playlist as...", in the Playlist submenu and the playlist list's pop-up alike.
inline constexpr char kSavePlaylistAs[] = "SavePlaylistAs1";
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
// "Queue" and "Tools" menus.
inline constexpr char kOpenQueue[] = "Openqueue1";
inline constexpr char kCreateQueue[] = "Createqueuefromcurrentplaylist1";
inline constexpr char kParseDatabase[] = "ParseiTunesDB1";

// Database diagnostic window (FormDecrypt).
inline constexpr char kDatabaseViewOpen[] = "Button1";
inline constexpr char kDatabaseViewSizeLabel[] = "lblSize";
inline constexpr char kDatabaseViewSize[] = "Label1";
inline constexpr char kDatabaseViewAddrHeading[] = "lblAddr";
inline constexpr char kDatabaseViewLabelHeading[] = "lblLabel";
inline constexpr char kDatabaseViewDescriptionHeading[] = "lblDescription";
inline constexpr char kDatabaseViewDetailsHeading[] = "lblDetales";
inline constexpr char kDatabaseViewLines[] = "Memo1";
inline constexpr char kDatabaseViewCopy[] = "Copy1";

// "Statistics" panel (the caption beside each value: the value's name and "Caption",
// `lblDriveCaption`): the values of its read-outs, the used-space bar, the note on what could
// not be measured or counted, and "Refresh".
inline constexpr char kStatDrive[] = "lblDrive";
inline constexpr char kStatUsedSpace[] = "lblUsedSpace";
inline constexpr char kStatUsedSpaceBar[] = "pbUsedSpace";
inline constexpr char kStatFreeSpace[] = "lblFreeSpace";
inline constexpr char kStatTotalFiles[] = "lblTotalFiles";
inline constexpr char kStatTotalDuration[] = "lblTotalDuration";
inline constexpr char kStatAllFilesSize[] = "lblAllFilesSize";
inline constexpr char kStatNeededSpace[] = "lblNeededSpace";
inline constexpr char kStatNote[] = "lblStatisticsNote";
inline constexpr char kRefreshStatButton[] = "btnRefreshStat";

// Options dialog ("Form2"): groups, buttons and the controls of each setting.
inline constexpr char kGeneralGroup[] = "gbGeneral";
inline constexpr char kInterfaceGroup[] = "gbInterface";
inline constexpr char kEncodingGroup[] = "gbEncoding";
inline constexpr char kOkButton[] = "btnOK";
inline constexpr char kDefaultsButton[] = "btnDefaults";
inline constexpr char kUploadBox[] = "edUpload";
inline constexpr char kCheckSpaceBox[] = "cbCheckSpace";
inline constexpr char kAutoDetectBox[] = "cbAutoDetect";
inline constexpr char kDetectIntervalBox[] = "edTFTime";
inline constexpr char kAutoReadDBBox[] = "cbAutoReadDB";
inline constexpr char kOnlyRemovableBox[] = "cbOnlyRemovable";
inline constexpr char kRenameBox[] = "cbRNTO";
inline constexpr char kRenameTemplateList[] = "comboRNTO";
inline constexpr char kLanguageList[] = "comboLang";
inline constexpr char kShowTracksAsList[] = "comboShowTracksAs";
inline constexpr char kShowPanelBox[] = "cbShowPanel";
inline constexpr char kHintHideBox[] = "edHintHide";
inline constexpr char kHintShowAfterBox[] = "edHintShowAfter";
inline constexpr char kInfoHintsBox[] = "cbInfoHints";
inline constexpr char kMultiLineBox[] = "cbMultiLinePlaylist";
inline constexpr char kAutoEncodeBox[] = "cbAutoEncode";
inline constexpr char kMaxBitrateList[] = "cbBitrate";
inline constexpr char kLameBox[] = "editLame";
inline constexpr char kAacdBox[] = "editAACD";
inline constexpr char kAacpBox[] = "editAACP";
inline constexpr char kBrowseLameButton[] = "btnBrowseLame";
inline constexpr char kBrowseAacdButton[] = "btnBrowseAACD";
inline constexpr char kBrowseAacpButton[] = "btnBrowseAACP";
inline constexpr char kParallelConversionsBox[] = "edParallelConversions";
inline constexpr char kConvertOtherFormatsBox[] = "cbConvertOtherFormats";
// Also the converter panel's ("Music converter"): the format list and the MP3 and AAC groups
// (there named kConverterMp3Group and kConverterAacGroup).
inline constexpr char kFormatList[] = "ComboFormat";
inline constexpr char kMp3Group[] = "gbMP3";
inline constexpr char kMp3BitrateModeList[] = "ComboMP3BitrateMode";
inline constexpr char kMp3CbrPart[] = "pnlMP3CBR";
inline constexpr char kMp3CbrList[] = "ComboCBRMP3";
inline constexpr char kMp3VbrPart[] = "pnlMP3VBR";
inline constexpr char kMp3VbrMinList[] = "ComboVBRMP3MIN";
inline constexpr char kMp3VbrMaxList[] = "ComboVBRMP3MAX";
inline constexpr char kMp3ModeList[] = "ComboMP3Mode";
inline constexpr char kMp3QualityBar[] = "TrackMP3Qual";
inline constexpr char kAacGroup[] = "gbAAC";
inline constexpr char kAacBitrateModeList[] = "ComboM4ABitrateMode";
inline constexpr char kAacCbrPart[] = "pnlM4ACBR";
inline constexpr char kAacCbrList[] = "ComboM4aBitrate";
inline constexpr char kAacVbrPart[] = "pnlM4AVBR";
inline constexpr char kAacVbrQualityList[] = "comboM4A_VBR_Quality";
inline constexpr char kAacQualityBar[] = "TrackAACQual";
inline constexpr char kAacProfileList[] = "ComboM4AProfile";
inline constexpr char kAacModeList[] = "ComboM4AMode";
inline constexpr char kAacWriteTagsBox[] = "cbM4AWriteTags";
inline constexpr char kAacExtensionBox[] = "edAACExt";
// Sorting: the Tracklist menu's "Sort" submenu (kTracklistSortMenu) and the track list pop-up's.
inline constexpr char kSortByArtist[] = "SortbyArtist1";
inline constexpr char kSortByTitle[] = "SortbyTitle1";
inline constexpr char kSortByAlbum[] = "SortbyAlbum1";
inline constexpr char kSortByBitrate[] = "SortbyBitrate1";
inline constexpr char kSortBySize[] = "SortbySize1";
inline constexpr char kSortByLength[] = "Sortbylength1";
inline constexpr char kSortAll[] = "Sortall1";
inline constexpr char kPopupSortMenu[] = "Sort3";
inline constexpr char kPopupSortByArtist[] = "SortbyArtist2";
inline constexpr char kPopupSortByTitle[] = "SortbyTitle3";
inline constexpr char kPopupSortByAlbum[] = "SortbyAlbum3";
inline constexpr char kPopupSortByBitrate[] = "SortbyBitrate3";
inline constexpr char kPopupSortBySize[] = "SortbySize3";
inline constexpr char kPopupSortByLength[] = "SortbyLength3";

// "Media DB" panel, the "Media Database" menu (kMediaDatabaseMenu, its "Sort" submenu
// kMediaDatabaseSortMenu) and the library list's pop-up.
inline constexpr char kMediaLibraryList[] = "MediaDBList";
inline constexpr char kEmptyMediaLibraryHint[] = "lblMediaDBEmpty";
inline constexpr char kSearchLabel[] = "lblSearch";
inline constexpr char kSearchBox[] = "edSearch";
inline constexpr char kSearchNextButton[] = "btnSearch";
inline constexpr char kLibraryAddFiles[] = "Addfiles1";
inline constexpr char kLibraryAddDirectory[] = "Adddirectory1";
inline constexpr char kDeleteDeadLinks[] = "Deletealldeadlinks1";
inline constexpr char kClearLibrary[] = "Clear1";
inline constexpr char kLibrarySortByArtist[] = "SortbyArtist3";
inline constexpr char kLibrarySortByTitle[] = "SortbyTitle2";
inline constexpr char kLibrarySortByAlbum[] = "SortbyAlbum2";
inline constexpr char kLibrarySortByBitrate[] = "SortbyBitrate2";
inline constexpr char kLibrarySortBySize[] = "SortbySize2";
inline constexpr char kLibrarySortByLength[] = "SortbyLength2";
inline constexpr char kMediaLibraryMenu[] = "pmMediaDB";
inline constexpr char kCopyToTracklist[] = "Copytotracklist1";
inline constexpr char kPopupLibraryAddFiles[] = "Addfiles4";
inline constexpr char kPopupLibraryAddDirectory[] = "Adddirectory3";
inline constexpr char kPopupDeleteDeadLinks[] = "Deletealldeadlinks2";
inline constexpr char kPopupClearLibrary[] = "Clear2";
inline constexpr char kPopupLibrarySortMenu[] = "Sort4";
inline constexpr char kPopupLibrarySortByArtist[] = "SortbyArtist4";
inline constexpr char kPopupLibrarySortByTitle[] = "SortbyTitle4";
inline constexpr char kPopupLibrarySortByAlbum[] = "SortbyAlbum4";
inline constexpr char kPopupLibrarySortByBitrate[] = "SortbyBitrate4";
inline constexpr char kPopupLibrarySortBySize[] = "SortbySize4";
inline constexpr char kPopupLibrarySortByLength[] = "SortbyLength4";

// "Deleted" panel (kDeletedPanel) and the deleted list's pop-up.
inline constexpr char kDeletedList[] = "DeletedList";
inline constexpr char kDeletedListMenu[] = "pmDeleted";
inline constexpr char kRestore[] = "MenuItem1";
inline constexpr char kDeleteDeleted[] = "Delete1";
inline constexpr char kClearDeleted[] = "Clear4";

// About box (AboutBox).
inline constexpr char kAboutProductName[] = "lblProductName";
inline constexpr char kAboutVersion[] = "lblVersion";
inline constexpr char kAboutCredits[] = "lblCredits";
inline constexpr char kAboutOkButton[] = "btnOK";

} // namespace ObjectNames
