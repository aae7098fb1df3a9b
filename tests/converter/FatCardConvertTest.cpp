// "Convert selected..." into a destination folder on a real FAT-family card (exFAT through FUSE
// on a loop device): source names that the card's file system refuses still give every new file
// a name of its own there.

#include "common/ExfatFixture.h"
#include "common/TestRegistry.h"
#include "common/UploadFixture.h"

#include "converter/ThreadConvertNow.h"
#include "platform/FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>

class FatCardConvertTest : public QObject
{
    Q_OBJECT

private slots:
    // Sources named with a tab and a "?", two of one name of 255 characters, letter-case twins and
    // a Cyrillic name (which the card takes as it is): each gets a file of its own in the folder,
    // the rows point at them, no partial file is left, and the file system checks clean.
    void everyFileLandsInTheFolder()
    {
        ExfatFixture fat;
        if (!fat.mounted())
            QSKIP(qPrintable(fat.skipReason()));
        {
            UploadFixture f;
            QVERIFY(f.valid());
            const QString mp3 = f.makeMp3("source.mp3", 192);
            QVERIFY(!mp3.isEmpty());
            const QString longName = QString("x").repeated(251) + ".mp3";
            const QString cyrillic = QString("я").repeated(125) + ".mp3";
            const QStringList sources = {"x/" + longName, "y/" + longName, "x/Twin.mp3", "y/TWIN.mp3",
                                         "tab\tname.mp3", "what?.mp3",     cyrillic};
            ConvertSelectedJob job;
            job.settings.programs = UploadFixture::Programs();
            job.settings.aacInfo.aacd = job.settings.programs.aacd;
            job.settings.replaceSource = false;
            const QString folder = fat.path() + "/converted";
            job.settings.destinationFolder = folder;
            for (int i = 0; i < sources.size(); ++i) {
                const QString path = f.pc.filePath(sources.at(i));
                QDir().mkpath(QFileInfo(path).path());
                QVERIFY2(QFile::copy(mp3, path), qPrintable(path));
                SelectedRow row;
                row.id = TrackTable::RowId(i + 1);
                row.fileName = path;
                row.time = "0:01";
                row.size = QString::number(QFileInfo(path).size());
                job.rows.push_back(row);
            }

            ThreadConvertNow worker;
            const auto r = UploadFixture::Record(worker, [&] { return worker.start(std::move(job)); });
            QVERIFY2(r.outcome.done() && r.failedFiles == 0, qPrintable(r.outcome.reason() + r.log.join('\n')));
            QVERIFY(r.log.contains("The destination folder does not take the name what?.mp3; the new file is saved "
                                   "as what .mp3."));

            QStringList names;
            for (int i = 0; i < sources.size(); ++i) {
                const RowEdit edit = r.edit(TrackTable::RowId(i + 1));
                QCOMPARE(FilePaths::FolderPart(edit.fileName), folder + "/");
                QVERIFY2(QFileInfo(edit.fileName).isFile(), qPrintable(edit.fileName));
                names << FilePaths::FileNamePart(edit.fileName);
            }
            QCOMPARE(names.at(0), longName);
            QCOMPARE(names.at(1), QString("x").repeated(247) + " (2).mp3");
            QCOMPARE(names.mid(2), QStringList({"Twin.mp3", "TWIN (2).mp3", "tab name.mp3", "what .mp3", cyrillic}));
            QStringList inFolder = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
            inFolder.sort();
            names.sort();
            QCOMPARE(inFolder, names);
        }
        QString report;
        QVERIFY2(fat.unmountAndCheck(&report), qPrintable(report));
    }
};

BRINDLE_TEST(FatCardConvertTest)
#include "FatCardConvertTest.moc"
