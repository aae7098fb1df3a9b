/*
 * Keeps the program's message texts as an ordered list of key and text pairs. The list starts from
 * the built-in English texts and changes key by key through setText, which only replaces texts
 * whose key is already listed. Msg fetches a text from the single shared instance; MsgWith then
 * fills its "%s" places in order. MsgCount first picks one of the "|"-separated counted forms by
 * the rule that the "plural_rule" text names. A read-write lock guards the list, so lookups share
 * it and changes take it alone.
 */
#include "i18n/MessageTexts.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The registered keys and their English texts, in lookup order. Only keys listed here can ever be
// looked up or set: setText refuses any other key, and text() treats it as a program error. Texts
// built with `same` are keyed by their own English wording, so a language file names them by that
// wording; the others have a short key of their own.
QList<QPair<QString, QString>> BuildEnglishTexts()
{
    // Key and text are the same string, decoded from UTF-8.
    auto same = [](const char *text) {
        const QString value = QString::fromUtf8(text);
        return QPair<QString, QString>(value, value);
    };
    // A separate identifier serves as key and the English wording as text. A language file that
    // replaces the text leaves the key alone, so code that asks by key still finds it.
    auto pair = [](const char *key, const char *text) {
        return QPair<QString, QString>(QString::fromUtf8(key), QString::fromUtf8(text));
    };
    // The helpers below rely on these conventions. "%s" marks a place that MsgWith or MsgCount
    // fills, one value per place in order. "|" separates the counted forms that MsgCount chooses
    // between, singular first, as in "%s file was added.|%s files were added.". The escape \n in
    // these C literals is already a line break, unlike the two-character \n of a language file
    // value, which Unescape converts. "plural_rule" is itself an entry, so a language file changes
    // the counting rule with a Variables item of that name.
    return {
        same("Building iTunesDB"),
        same("Saving iTunesDB"),
        same("Mobile updated!"),
        same(" was successfully copied"),
        same("No sense to copy %s. Same file already exists."),
        same("Copying file: %s"),
        same("Encoding file: %s"),
        same("%s was converted"),
        same("Decoding file: %s"),
        same("Creating directories for iTunesDB"),
        same("All files were successfuly copied."),
        same("All files were successfuly encoded."),
        same("Reading iTunes database..."),
        same("Building playlists..."),
        same("Searching for bad links..."),
        same("Scaning mobile for files..."),
        pair("Not_Enough_space1", "Not enough space to store files on mobile."),
        pair("Not_Enough_space2", "You need to free %s Kbytes."),
        pair("no_floppy", "You can't choose floppy drive!"),
        pair("do_you_want_to_delete1", "Do you want to delete files from your MOBILE?"),
        pair("do_you_want_to_delete2", "Choose YES if you want to delete files from playlist and from mobile phone."),
        pair("do_you_want_to_delete3", "Choose NO if you want to delete files just from tracklist."),
        pair("skeeping_file", "Not enough space! Skeeping file %s"),
        same("All music"),
        same("New playlist"),
        same("Rename playlist"),
        pair("Create playlist", "Create new playlist"),
        pair("Type name of playlist", "Type name of playlist:"),
        pair("Scan_complete", "Scan mobile: COMPLETE!"),
        pair("ReadingPlayCounts", "Reading play counts info"),
        pair("queue_del_all", "Do you want to delete ALL music files when processing this queue?"),
        pair("queue_add_to_tracklist", "Do you want to add queued files to the first playlist?"),
        pair("queue_created", "Queue created successfuly. If you want to execute it, select "
                              "\"Queue|Open and process queue...\""),

        // Texts of our own, beyond the program's original ones.
        // How counted texts ("%s file was added.|%s files were added.") choose their form:
        // "one/other" or "one/few/many".
        pair("plural_rule", "one/other"),
        // The run gate: a command refused while another runs.
        pair("run_busy", "Please wait until \"%s\" has finished."),
        // Abort stops every run that offers it, each named in the log.
        pair("abort_stops", "Abort: stopping \"%s\"."),
        // The update run (copy, conversion for upload, the database written to the card).
        pair("copy_failed", "%s was not copied: %s"),
        pair("convert_failed", "%s was not converted: %s"),
        // Conversions run side by side: the work folder's room and the file bar.
        pair("work_folder_no_room", "The work folder %s has %s MB free, but the conversions that run at once can "
                                    "need %s MB for decoded files. Free some room there or set fewer conversions "
                                    "at once."),
        pair("encoding_bar_tip", "While several files are converted at once, this bar shows the least advanced of "
                                 "them."),
        pair("source_missing", "%s is not there any more; its track is left as it was."),
        pair("copy_not_all", "Not all files were copied; the lines above say which."),
        pair("encode_not_all", "Not all files were encoded; the lines above say which."),
        pair("room_for_database", "Copying stopped: the mobile must keep %s Kbytes free for its database."),
        pair("name_taken", "%s is already used on the mobile; the file is saved as %s."),
        pair("name_for_card", "The mobile's card does not take the name %s; the file is saved as %s."),
        pair("card_name_empty", "Track"),
        pair("update_aborted", "Update aborted: the database on the mobile was not changed."),
        pair("update_failed", "Update stopped: %s"),
        // The checks before an update run copies anything.
        pair("update_refused", "The update did not start; nothing was copied or changed:"),
        pair("update_bad_max_bitrate", "The setting MaxBitrate is \"%s\", which is not a whole number, so files "
                                       "above the limit could not be converted."),
        pair("update_program_missing", "The setting %s names the program \"%s\", which cannot be found; "
                                       "converting %s needs it."),
        pair("update_ffmpeg_missing",
             "The program \"%s\", which decodes the files the phone does not play (FLAC, Ogg, Opus, WAV, AIFF, Apple "
             "Lossless, WMA), cannot be found; converting %s needs it. Install ffmpeg."),
        pair("plan_convert_format", "the phone does not play %s"),
        pair("plan_convert_name", "its name ends in \"%s\", which the phone does not take for %s"),
        pair("plan_convert_bitrate", "its bit rate of %s kbit/s is above MaxBitrate (%s)"),
        pair("update_bad_upload_path", "The setting UploadPath is \"%s\": %s."),
        pair("upload_path_dots", "it names the folder \"%s\", which would lead outside the card's folders"),
        pair("upload_path_card_name",
             "the card does not take the folder name \"%s\" (control characters, the signs \" * / : < > ? \\ and the "
             "vertical bar, and a dot or a space at its end are refused, and a name holds at most 255 characters)"),
        pair("options_bad_upload_path", "\"%s\" cannot be the upload folder: %s. The previous folder \"%s\" is kept."),
        pair("db_build_bad_upload_path", "--upload-path \"%s\" cannot be used: %s"),
        pair("update_value_of_file", "%s (file %s)"),
        pair("card_lost_update", "The phone's card (%s:) went away during the update. No database was written; "
                                 "tracks whose files did not arrive still point at the computer."),
        pair("card_unreachable_update", "The phone's card (%s:) cannot be reached. Nothing was changed."),
        pair("left_out_of_db", "%s track is not on the mobile and is left out of its database:|"
                               "%s tracks are not on the mobile and are left out of its database:"),
        pair("space_counted_by_size", "%s has no valid play time or bit rate; its size is counted."),
        pair("appended_not_taken", "%s was added after its part of the update had ended; it stays on the computer "
                                   "until the next update."),
        pair("appended_not_held", "%s was added during the update, but the mobile's database cannot hold it (%s); "
                                  "it stays on the computer."),
        pair("appended_no_room", "%s was added during the update, but the mobile has no room left for it; it "
                                 "stays on the computer."),
        pair("db_check_failed", "The database written to the mobile does not read back as written (%s); "
                                "the previous database was put back."),
        pair("play_counts_moved", "Track positions changed: the mobile's play counts were kept aside as "
                                  "\"Play Counts.bak\"."),
        pair("damaged_database_kept", "The damaged database was kept as %s."),
        pair("damaged_database_not_kept", "The damaged database could not be kept aside (%s), so the new "
                                          "database was not written and the damaged one is still in place."),
        // The database build's finish step.
        pair("build_aborted", "Aborted: the phone's database was left as it was."),
        pair("build_failed", "The phone's database was not written: %s"),
        // Reading the phone's database and its play counts.
        pair("database_empty", "The phone's database %s is empty or damaged: it holds no tracks or playlists."),
        pair("database_damaged_goes_on", "%s Brindle goes on with what could be read, and All music holds every "
                                         "track found. Before the next update writes a new database, the damaged "
                                         "file is kept beside it as iTunesDB.damaged (or iTunesDB.damaged-2, -3, "
                                         "... when that name is taken)."),
        pair("play_counts_short", "The Play Counts file ended early: %s of %s play count was read, the others "
                                  "count as 0.|The Play Counts file ended early: %s of %s play counts were read, "
                                  "the others count as 0."),
        // Removing tracks from the phone: the files that stayed on the card, one per line.
        pair("undeleted_files", "These files could not be deleted from the phone:\n%s"),
        // Files deleted from the phone: its database lists them until the next update.
        pair("removed_still_listed", "%s file was deleted from the phone. The phone's database still lists its "
                                     "track until the next \"Update mobile...\".|%s files were deleted from the "
                                     "phone. The phone's database still lists their tracks until the next "
                                     "\"Update mobile...\"."),
        pair("close_update_phone", "Files were deleted from the phone, but its database still lists their tracks "
                                   "until the next \"Update mobile...\". Update the phone now, before Brindle "
                                   "closes?"),

        // The label of the phone-drive selector in the "Actions" panel.
        pair("phone_drive_label", "Phone drive:"),
        // The options dialog.
        pair("options_browse", "Browse..."),
        pair("options_not_a_number", "This is not a whole number; %s is used instead."),
        pair("options_parallel_conversions", "Conversions at once:"),
        pair("options_parallel_hint", "0 uses every core of this computer; 1 converts one file at a time."),
        pair("options_convert_other_formats",
             "Convert other formats on the way to the phone (FLAC, Ogg, Opus, WAV, AIFF, Apple Lossless, WMA)"),
        // The statistics panel.
        pair("stat_no_drive", "No phone drive is chosen."),
        pair("stat_not_reachable", "The card in drive %s cannot be reached."),
        pair("stat_rows_not_counted", "%s row has a play time or size that is not a number; that value counts as 0.|"
                                      "%s rows have a play time or size that is not a number; that value counts "
                                      "as 0."),
        pair("stat_rows_by_size", "%s row has no valid play time or bit rate; its size is counted, as the update's "
                                  "space check counts it.|%s rows have no valid play time or bit rate; their size "
                                  "is counted, as the update's space check counts it."),
        pair("stat_bad_max_bitrate",
             "The size estimates were not refreshed: the bitrate limit \"%s\" is not a whole number."),
        // The media library and the deleted list: a row that cannot be shown stops the list.
        pair("list_bad_time", "The list cannot be shown: line %s has the play time \"%s\", "
                              "which is not minutes:seconds."),
        // "Convert selected..." and the "Music converter" panel.
        pair("convert_failed_kept", "%s was not converted: %s The file and its track are left as they were."),
        pair("convert_aborted_left", "Conversion aborted: %s file is left as it was: %s|Conversion aborted: %s files "
                                     "are left as they were: %s"),
        pair("convert_name_taken", "%s already exists; the new file is saved as %s."),
        pair("convert_name_for_folder",
             "The destination folder does not take the name %s; the new file is saved as %s."),
        pair("convert_output_empty", "The encoder wrote an empty file."),
        pair("convert_output_unreadable", "The new file cannot be read: %s"),
        pair("convert_output_not_mp3", "it holds no MP3 sound."),
        pair("convert_output_cut_short", "The new file is cut short: it holds %s of the %s bytes its header names."),
        pair("convert_output_play_time", "The new file plays %s s, its source %s s."),
        pair("source_not_removed", "The old file %s could not be removed; its track now names the new file %s."),
        pair("destination_not_created", "The folder %s cannot be created; nothing was converted."),
        pair("line_not_a_track", "Line %s of the tracklist names no track; it is skipped."),
        pair("convert_not_all", "Not all files were converted; the lines above say which."),
        // The question before "Convert selected..." replaces the user's own files.
        pair("convert_replaces_sources", "%s source file will be replaced by its converted copy; the original is lost "
                                         "for good.|%s source files will be replaced by their converted copies; the "
                                         "originals are lost for good."),
        pair("convert_replaces_lossless",
             "%s of them is lossless (FLAC, WAV, AIFF or Apple Lossless): replacing it with a compressed file loses "
             "quality for good.|%s of them are lossless (FLAC, WAV, AIFF or Apple Lossless): replacing them with "
             "compressed files loses quality for good."),
        pair("convert_replace_ask", "Convert and replace?"),
        pair("convert_declined", "Nothing was converted; the source files are as they were."),
        pair("converter_browse", "Browse..."),
        // The accessible name of the AAC quality bar, which shows only the captions at its ends.
        pair("aac_quality_bar", "AAC quality and speed"),
        // The database diagnostic view and brindle-db describe.
        pair("record_past_end", "The record runs past the end of the file; its fields are not read."),
        pair("copy_lines", "Copy"),
        // Queue files.
        pair("queue_unreadable", "The queue file %s cannot be read: %s"),
        pair("queue_not_saved", "The queue file %s was not saved: %s"),
        pair("queue_empty", "The queue file %s lists no files. Nothing was changed."),
        pair("queue_no_playlist_room", "There is no room for the queue's playlist \"%s\": the phone keeps All "
                                       "Music and 100 playlists. Nothing was changed."),
        // The box before a queue is processed: what the processing will do, above the queued files.
        pair("queue_will_delete_all", "First every track is deleted from the phone (DeleteAll=1): its files go once "
                                      "the update has written the new database."),
        pair("queue_will_add", "The queued files below that are not in the tracklist yet are added to the playlist "
                               "\"%s\" and go to the phone with the update that follows."),
        pair("queue_ok_or_cancel", "OK goes on; Cancel changes nothing."),
        pair("queue_paths_left_out", "A queue file cannot hold these paths; they were not queued:"),
        pair("queue_file_missing", "The queued file %s is not there; it was not added."),
        pair("queue_not_deleted", "%s could not be deleted from the phone; its track stays in the tracklist."),
        pair("queue_not_placed", "The queue file does not say where %s was put on the phone, so it is not "
                                 "removed from the phone when played."),
        // Trying Brindle without a phone: the demo card, the hints of the empty track list and
        // media library, the command line and the one program per program folder.
        pair("demo_card_menu", "Use demo card"),
        pair("demo_card_label", "Demo card"),
        pair("demo_card_making", "Making the demo card in %s..."),
        pair("demo_card_ready", "The demo card is drive %s: (%s). Music to add from the computer is in %s."),
        pair("demo_card_failed", "The demo card was not made: %s"),
        pair("demo_card_not_made", "The demo card was not made: %s could not be made. %s"),
        pair("demo_card_no_tags", "The demo card was not made: the tags of %s could not be written."),
        pair("demo_card_not_ours", "The demo card was not made: %s holds files that Brindle did not put there; "
                                   "they are left as they are."),
        pair("demo_card_no_program", "The demo card was not made: the %s program %s was not found (see \"Path to "
                                     "%s:\" in the options)."),
        pair("demo_card_program_not_set", "The demo card was not made: no %s program is set (see \"Path to %s:\" "
                                          "in the options)."),
        pair("demo_card_no_letter", "The demo card was not made: every drive letter from D to Z is taken."),
        pair("empty_tracklist", "No tracks yet. Scan your phone's card with Scan mobile..., or add music with "
                                "Add file(s)..., Add directory... or by dropping files here."),
        pair("empty_media_library", "The media library is empty. Add music to it with Add file(s)... or "
                                    "Add directory... in the Media Database menu."),
        pair("already_running", "Brindle is already running on the program folder %s (process %s). A second one "
                                "would share its settings and media library, so it does not start."),
        pair("program_folder_locked", "Brindle cannot start: it cannot write to its program folder %s."),
        pair("cli_description", "A music manager for phones that take their music library from an iTunesDB file "
                                "on their memory card."),
        pair("cli_demo_card", "Make a demo card and open it, to try Brindle without a phone."),
        pair("cli_ini", "Use FILE as the settings file instead of brindle.ini (for a second phone, say)."),
        pair("cli_unexpected", "Unexpected argument '%s'."),
        pair("cli_try_help", "Try 'brindle --help' for more information."),
        // brindle-db update.
        pair("db_update_needs_value", "%s needs a value."),
        pair("db_update_unknown_option", "Unknown option %s."),
        pair("db_update_bad_drive", "--drive wants a drive letter from D to Z, not \"%s\"."),
        pair("db_update_one_card", "Give exactly one card folder."),
        pair("db_update_try_help", "Try 'brindle-db update --help' for more information."),
        pair("db_update_card_missing", "The card folder %s does not exist. Nothing was changed."),
        pair("db_update_not_a_card",
             "%s is not a card: it is no mount point and holds neither iTunes nor mobile. Nothing was changed."),
        pair("db_update_ini_unreadable", "The settings file %s cannot be read. Nothing was changed."),
        pair("db_update_locked", "Brindle is running on the program folder %s (process %s); close it before updating "
                                 "from the command line. Nothing was changed."),
        pair("db_update_add_missing", "%s does not exist. Nothing was changed."),
        pair("db_update_card_unread",
             "The card could not be read completely, so it is not updated. Nothing was changed."),
        pair("db_update_not_written", "The database was not written; the old one stays: %s"),
        pair("db_update_stopped_after_write", "Stopped: the new database had been written already."),
        pair("db_update_progress", "%s of %s files, %s KB; %s"),
        pair("run_files_left", "%s file left|%s files left"),
        pair("run_time_left", "%s, about %s to go"),
        pair("duration_seconds", "%s s"),
        pair("duration_minutes", "%s min"),
        pair("duration_hours", "%s h %s min"),
        // Translation: the "MediaPlayer" panel before a track is loaded.
        pair("player_no_track", "No track loaded"),
        // The buttons of questions, warnings and the text prompt.
        pair("button_yes", "&Yes"),
        pair("button_no", "&No"),
        pair("button_cancel", "Cancel"),
        pair("button_ok", "OK"),
        // Errors of files, folders, drives and programs, shown in the log and in warnings.
        pair("cannot_open", "Cannot open %s: %s"),
        pair("cannot_read", "Cannot read %s: %s"),
        pair("cannot_write", "Cannot write %s: %s"),
        pair("card_full", "Cannot write %s: the card is full. The file needs %s bytes; %s bytes are left."),
        pair("disk_full", "Cannot write %s: the disk is full. The file needs %s bytes; %s bytes are left."),
        pair("cannot_delete", "Cannot delete %s."),
        pair("cannot_rename", "Cannot rename %s"),
        pair("file_ended_early", "the file ended at byte %s while it was read"),
        pair("folder_has_the_name", "a folder has its name"),
        pair("new_file_not_placed", "the new file could not replace the old one"),
        pair("settings_file_too_large", "Cannot read %s: the file is larger than %s MB, which no settings or "
                                        "queue file is."),
        pair("settings_file_bad_text", "Cannot read %s: it begins with the mark of %s text but holds bytes that are "
                                       "not such text. The defaults are in effect, and the file is left as it is."),
        pair("unread_file_kept", "Cannot write %s: the file could not be read, so it was left as it is."),
        pair("copy_own_target", "Copy error: %s is its own target."),
        pair("file_already_exists", "%s already exists."),
        pair("file_not_placed", "Cannot put %s in place."),
        pair("file_gone", "Cannot read the size of %s: the file is gone."),
        pair("folder_not_created", "Cannot create the folder %s"),
        pair("upload_folder_not_created", "Cannot create the upload folder %s."),
        pair("drive_unavailable", "The drive of %s is not available."),
        pair("drive_has_no_folder", "Cannot open %s: no folder stands for drive %s"),
        pair("program_not_set", "No program is set."),
        pair("encoder_not_set", "No program is set for this encoder."),
        pair("program_not_found", "Cannot find the program %s."),
        pair("program_cannot_start", "Cannot start %s: %s"),
        pair("program_stopped", "%s was stopped."),
        pair("program_timed_out", "%s did not finish within %s s and was stopped."),
        pair("program_crashed", "%s ended abnormally."),
        pair("program_failed", "%s failed (exit code %s)."),
        pair("decoder_no_output", "The decoder wrote no sound file."),
        pair("encoder_no_output", "The encoder wrote no file."),
        pair("aac_unreadable", "Cannot read the AAC file %s: %s"),
        pair("aac_no_play_time", "the decoder reported no play time."),
        pair("aac_decoder_failed", "the decoder cannot read it."),
        // The end of an add command that skipped files.
        pair("files_added", "%s file was added.|%s files were added."),
        pair("files_skipped", "%s file was skipped:|%s files were skipped:"),
        pair("add_aborted", "Abort: the add stopped after %s of %s files; %s track was added and is kept.|Abort: "
                            "the add stopped after %s of %s files; %s tracks were added and are kept."),
        pair("mp3_no_audio", "%s holds no MPEG audio frame: it is not an MP3 file."),
        pair("mp3_free_format", "%s is a free-format MP3 (its frames give no standard bit rate), which the phone "
                                "may not play."),
        pair("aacd_not_aac", "it holds %s audio, not AAC"),
        pair("aac_decoder_unusable", "The AAC files were skipped: the AAC decoder set in \"Path to AACD:\" in "
                                     "the options cannot be started. %s"),
        pair("aac_skipped_no_decoder", "%s was not read: the AAC decoder cannot be started."),
        // Files and folders an add cannot take.
        pair("name_in_other_encoding",
             "%s has a name in another encoding (not UTF-8), which Brindle cannot keep: rename it, then add it again."),
        pair("folder_name_in_other_encoding", "The folder %s has a name in another encoding (not UTF-8), so its files "
                                              "were not searched: rename it, then add it again."),
        pair("not_regular_file", "%s is not a regular file but %s, and was not read."),
        pair("kind_named_pipe", "a named pipe"),
        pair("kind_socket", "a socket"),
        pair("kind_device", "a device"),
        pair("kind_folder", "a folder"),
        pair("folder_unreadable", "The folder %s cannot be read (%s); its files were not added."),
        pair("file_not_music", "%s is not a music file that can be added (.mp3, .m4a or .mp4)."),
        pair("file_protected", "%s is protected against copying (DRM): the phone cannot play it and it cannot be "
                               "converted, so it was not added."),
        pair("format_no_sound", "%s holds no sound that can be read as %s, so it was not added."),
        pair("format_unknown_content",
             "%s holds no sound in a format Brindle reads (its name says %s), so it was not added."),
        pair("format_not_taken", "%s holds %s, which the phone does not play; it is taken only with \"Convert other "
                                 "formats on the way to the phone\" on in the options."),
        pair("format_flac", "FLAC Audio"),
        pair("format_ogg_flac", "Ogg FLAC Audio"),
        pair("format_ogg_vorbis", "Ogg Vorbis Audio"),
        pair("format_opus", "Opus Audio"),
        pair("format_wav", "WAV Audio"),
        pair("format_aiff", "AIFF Audio"),
        pair("format_alac", "Apple Lossless Audio"),
        pair("format_wma", "Windows Media Audio"),
        // A file being added that the phone holds already.
        pair("already_on_phone", "%s is already on the phone as %s: it was not added again."),
        // The phone's database and card.
        pair("no_phone_drive", "No phone drive is chosen. Choose the phone's drive in the Actions panel."),
        pair("phone_drive_unavailable", "The phone's drive %s: is not available"),
        pair("card_unreachable", "The phone's card (%s:) cannot be reached. Nothing was changed."),
        pair("card_gone_during_scan", "The phone's card (%s:) went away during the scan. The scan stopped; the "
                                      "tracks read so far are kept."),
        pair("scan_aborted", "Abort: the search for files stopped in %s after %s new file; the tracks read so "
                             "far are kept.|Abort: the search for files stopped in %s after %s new files; the tracks "
                             "read so far are kept."),
        pair("database_record_past_end", "%s is damaged: the record at byte %s runs past the end of the file "
                                         "(%s byte)|%s is damaged: the record at byte %s runs past the end of the "
                                         "file (%s bytes)"),
        pair("database_cut_short", "%s is cut short: its header at byte 0 gives %s byte, the file ends at byte "
                                   "%s|%s is cut short: its header at byte 0 gives %s bytes, the file ends at "
                                   "byte %s"),
        pair("database_files_not_deleted", "These files of the phone's database could not be deleted:\n%s"),
        pair("playlists_not_read", "%s more playlist in the database was not read: Brindle holds All Music and "
                                   "100 playlists|%s more playlists in the database were not read: Brindle holds "
                                   "All Music and 100 playlists"),
        pair("no_playlist_room", "There is no room for another playlist: the phone keeps All Music and 100 "
                                 "playlists. Delete a playlist first."),
        pair("playlist_name_blank", "A playlist needs a name that is not only spaces. Type a name, or press Cancel."),
        // Playlist files: reading, adding and saving them.
        pair("playlist_file_filter", "Playlists"),
        pair("playlist_unreadable", "The playlist %s cannot be read: %s. Nothing was added from it."),
        pair("playlist_too_large", "%s is too large to be a playlist (more than 64 MB). Nothing was added from it."),
        pair("playlist_not_text", "%s is not a playlist: it holds binary data. Nothing was added from it."),
        pair("playlist_no_entries", "The playlist %s holds no entries. Nothing was added from it."),
        pair("playlist_entries_left_out",
             "%s entry of the playlist %s was not added:|%s entries of the playlist %s were not added:"),
        pair("playlist_entry_url", "%s: a web address, not a file"),
        pair("playlist_entry_missing", "%s: the file is not there"),
        pair("playlist_more_entries", "... and %s more.|... and %s more."),
        pair("playlist_no_room", "There is no room for the playlist \"%s\": the phone keeps All Music and 100 "
                                 "playlists. Its tracks were added to All Music only."),
        pair("playlist_imported", "%s: %s track in the playlist \"%s\".|%s: %s tracks in the playlist \"%s\"."),
        pair("save_playlist_as", "Save playlist as..."),
        pair("playlist_m3u8_filter", "Playlist in UTF-8"),
        pair("playlist_not_saved", "The playlist \"%s\" was not saved: %s"),
        pair("playlist_tracks_not_saved",
             "%s track was left out of %s, because its drive is not mapped to a folder:|%s tracks were left out of %s, "
             "because their drive is not mapped to a folder:"),
        pair("playlist_saved",
             "The playlist \"%s\" was saved as %s with %s track.|The playlist \"%s\" was saved as %s with %s tracks."),
        pair("too_many_playlists", "There is %s playlist; the phone takes at most %s|There are %s playlists; the "
                                   "phone takes at most %s"),
        pair("value_not_a_number", "Row %s, column %s: \"%s\" is not a number"),
        pair("value_not_a_play_time", "Row %s, column Time: \"%s\" is not a play time"),
        pair("item_names_no_row", "Playlist \"%s\", item %s: \"%s\" names no tracklist row"),
        pair("build_already_running", "The database build is already running."),
        pair("readback_tracks", "%s track instead of %s|%s tracks instead of %s"),
        pair("readback_track_path", "track %s at %s instead of %s"),
        pair("readback_playlists", "playlists %s instead of %s"),
        pair("readback_items", "playlist \"%s\" with %s item instead of %s|playlist \"%s\" with %s items "
                               "instead of %s"),
        // The settings and the media library at exit.
        pair("settings_not_saved", "The settings were not saved. %s"),
        pair("library_not_saved_unread", "The media library was not saved, because its files could not be read "
                                         "at start."),
        pair("library_not_saved", "The media library was not saved. %s"),
        pair("library_unreadable", "Cannot read the media library:\n%s"),
        pair("library_repaired", "The media library files did not match (a file was missing or had a different "
                                 "number of lines). The library was repaired: every track was kept, and values "
                                 "that were missing are empty."),
    };
}

// `text` with each "%s" in turn replaced by the next of `values`.
QString FillPlaceholders(const QString &text, const QStringList &values)
{
    // The result is built from pieces; `from` is where the part of `text` not yet copied begins.
    QString filled;
    qsizetype from = 0;
    for (const QString &value : values) {
        // The search resumes after the previous place, and values are appended to `filled` rather
        // than inserted into `text`, so a value that itself contains "%s" is never filled again.
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        // With more values than places, the remaining values are ignored.
        if (at < 0)
            break;
        // Copies the text between the previous place and this one, then the value instead of the
        // two characters. Trace: "Copying file: %s" with {"a.mp3"} finds the place at 14, copies
        // "Copying file: ", appends "a.mp3" and moves `from` to 16.
        filled += QStringView(text).mid(from, at - from);
        filled += value;
        from = at + 2;
    }
    // Whatever follows the last filled place is copied unchanged, including any "%s" left over
    // when there were fewer values than places: "%s of %s" with the single value "3" gives "3 of
    // %s".
    filled += QStringView(text).mid(from);
    return filled;
}

} // namespace

// The one instance every Msg call reads, made on first use. A function-local static is initialized
// only once, even when several threads ask for it at the same time.
MessageTexts &MessageTexts::Instance()
{
    static MessageTexts texts;
    return texts;
}

// Starts as a copy of the English list, so every registered key has a text from the start.
MessageTexts::MessageTexts()
    : texts_(EnglishTexts())
{
}

const QList<QPair<QString, QString>> &MessageTexts::EnglishTexts()
{
    // Built once and never changed afterwards. The constructor and reset copy it, and setText
    // edits only the copy in texts_, so this list always holds the English texts.
    static const QList<QPair<QString, QString>> texts = BuildEnglishTexts();
    return texts;
}

// A linear search over all pairs, comparing keys exactly and with letter case. The first pair with
// the key wins; if a key were listed twice, its later text would never be shown, and setText would
// only change the first.
QString MessageTexts::text(QStringView key) const
{
    // Shared lock: several lookups may run at once, while setText and reset wait until they
    // finish.
    QReadLocker locker(&lock_);
    for (const auto &[k, value] : texts_) {
        if (k == key)
            return value;
    }
    // An unknown key is an error in the calling code, not a gap in a translation, so there is no
    // fallback text.
    const QByteArray message = "MessageTexts: unknown key " + key.toUtf8();
    // In a debug build the assertion stops the program here with the key in its message; in a
    // release build it does nothing, and the exception below follows.
    Q_ASSERT_X(false, "MessageTexts", message.constData());
    // Thrown while the read lock is held; the locker's destructor releases the lock as the stack
    // unwinds. Msg, MsgWith and MsgCount pass the exception on to their callers.
    throw std::logic_error(message.toStdString());
}

// Replaces the text of an existing key only and reports whether it did. ApplyMessageTexts counts a
// text as set only when this returns true.
bool MessageTexts::setText(QStringView key, const QString &text)
{
    // Exclusive lock: waits for running lookups and blocks new ones until the text is replaced.
    QWriteLocker locker(&lock_);
    // Bound by reference, so the assignment below edits the stored pair itself.
    for (auto &[k, value] : texts_) {
        if (k == key) {
            value = text;
            return true;
        }
    }
    // No pair has the key, so nothing is added: a language file cannot register new keys.
    return false;
}

// Puts every text back to English at once. Texts changed earlier are lost, so afterwards only what
// is set again differs from English.
void MessageTexts::reset()
{
    QWriteLocker locker(&lock_);
    // The whole list is copied under the write lock, so no reader sees some texts reset and others
    // not.
    texts_ = EnglishTexts();
}

// A snapshot of all pairs: the copy is taken under the read lock and returned by value. The caller
// can iterate it without holding the lock, and later changes do not show in it.
QList<QPair<QString, QString>> MessageTexts::entries() const
{
    QReadLocker locker(&lock_);
    return texts_;
}

QString Msg(QStringView key)
{
    // Unknown keys throw here, as in text(). Each call takes the read lock once, so a text set
    // between two calls may already show in the second.
    return MessageTexts::Instance().text(key);
}

QString MsgWith(QStringView key, const QStringList &values)
{
    // The text is fetched first and its places are filled afterwards, outside the lock.
    return FillPlaceholders(Msg(key), values);
}

QString MsgWith(QStringView key, const QString &value)
{
    // Same as the list form with a single value, for texts with one "%s".
    return MsgWith(key, QStringList{value});
}

// Gives the index of the counted form to use for `count` under `rule`, where 0 is the first
// "|"-separated form. Any rule other than "one/few/many" after trimming, including an empty or
// misspelt one, counts as "one/other".
int PluralForm(QStringView rule, qint64 count)
{
    // The sign is ignored, so -1 chooses the same form as 1.
    const qint64 n = count < 0 ? -count : count;
    if (rule.trimmed() == QLatin1String("one/few/many")) {
        const qint64 tens = n % 100;
        // Under one/few/many, form 0 is for numbers ending in 1 but not in 11: 1, 21 and 101 take
        // it, while 11 and 111 do not.
        if (n % 10 == 1 && tens != 11)
            return 0;
        // Form 1 is for numbers whose last digit is 2 to 4, unless the last two digits are 12 to
        // 14: 2, 23 and 104 take it, while 12 and 113 do not.
        if (n % 10 >= 2 && n % 10 <= 4 && (tens < 12 || tens > 14))
            return 1;
        // Everything else takes form 2: 0, 5 to 20, 25, 111 and 112.
        return 2;
    }
    // Under one/other, only 1 (or -1) takes form 0; 0, 2 and above take form 1, which gives "0
    // files left".
    return n == 1 ? 0 : 1;
}

QString MsgCount(QStringView key, qint64 count, const QStringList &values)
{
    // Every "|" in the text starts a new form; a text without "|" is a single form.
    const QStringList forms = Msg(key).split(u'|');
    // The rule is read again on each call, so a plural_rule applied from a language file takes
    // effect at once. The index is clamped to the last form: a single-form text serves every
    // count, and a two-form text under one/few/many uses its second form for both few and many.
    // Example: "%s file left|%s files left" with count 3 under one/other gives index 1, the second
    // form.
    const QString form = forms.at(std::min<qsizetype>(PluralForm(Msg(u"plural_rule"), count), forms.size() - 1));
    // The values fill the chosen form; the count itself only chooses the form and fills nothing
    // unless the caller put it among the values.
    return FillPlaceholders(form, values);
}

// Covers the common case where the count is the text's only value.
QString MsgCount(QStringView key, qint64 count)
{
    // The count, written as plain digits, fills the first "%s": files_added with 2 gives "2 files
    // were added.".
    return MsgCount(key, count, {QString::number(count)});
}
