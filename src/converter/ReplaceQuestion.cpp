/*
 * Counts the files a "Convert selected..." run would replace and words the question about them. Of
 * gathers the counts from the rows, and text() turns each count into its own sentence through the
 * message texts.
 */
#include "ReplaceQuestion.h"

#include "i18n/MessageTexts.h"
#include "intake/AudioFormat.h"
#include "platform/DriveTable.h"

#include <QFileInfo>
#include <QSet>

ReplaceQuestion ReplaceQuestion::Of(const std::vector<SelectedRow> &rows, const ConvertSelectedSettings &settings)
{
    ReplaceQuestion question;
    if (!settings.replaceSource)
        return question;
    QSet<QString> files;
    for (const SelectedRow &row : rows) {
        // Files are compared by their absolute host path, so two rows naming the same file count
        // once. A row whose path is not a file is skipped.
        const QFileInfo source(HostPath(row.fileName));
        if (source.isFile() && !files.contains(source.absoluteFilePath())) {
            files.insert(source.absoluteFilePath());
            // Only the first row of each file is checked for a lossless format.
            if (IsLossless(SniffAudioFormat(row.fileName).format))
                ++question.lossless_;
        }
    }
    question.replaced_ = int(files.size());
    return question;
}

QString ReplaceQuestion::text() const
{
    if (!needed())
        return {};
    QStringList sentences;
    // MsgCount picks the wording that fits the count, such as one file or several.
    sentences << MsgCount(u"convert_replaces_sources", replaced_, {QString::number(replaced_)});
    if (lossless_ > 0)
        sentences << MsgCount(u"convert_replaces_lossless", lossless_, {QString::number(lossless_)});
    sentences << Msg(u"convert_replace_ask");
    return sentences.join(u' ');
}
