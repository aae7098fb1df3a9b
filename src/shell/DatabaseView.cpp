#include "shell/DatabaseView.h"

#include "i18n/MessageTexts.h"
#include "phonedb/DatabaseDescriptionModel.h"
#include "shell/LanguageLoader.h"
#include "shell/ObjectNames.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace ObjectNames;

namespace {

// How many lines the width of the widest line is taken from, and how many of those, the longest
// in letters, are measured (measuring a line's width is what costs).
constexpr int kWidthSample = 2000;
constexpr int kMeasuredLines = 64;
// How many lines the view places in one turn of the event loop (a few milliseconds' work).
constexpr int kLinesPerLayoutBatch = 100000;

QLabel *NamedLabel(const QString &text, const char *objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

} // namespace

DatabaseView::DatabaseView(QWidget *parent)
    : QDialog(parent)
    , openButton_(new QPushButton(QStringLiteral("Open DB"), this))
    , sizeLabel_(NamedLabel(QStringLiteral("0"), kDatabaseViewSize, this))
    , lines_(new QListView(this))
    , model_(new DatabaseDescriptionModel(this))
{
    setObjectName(QLatin1String(kDatabaseView));
    setWindowTitle(QStringLiteral("BD decoder"));
    resize(496, 583);
    openButton_->setObjectName(QLatin1String(kDatabaseViewOpen));
    connect(openButton_, &QPushButton::clicked, this, &DatabaseView::openRequested);

    lines_->setObjectName(QLatin1String(kDatabaseViewLines));
    lines_->setAccessibleName(QStringLiteral("Description"));
    lines_->setModel(model_);
    // Equal line heights let the view place a million lines without asking for each one; it
    // still walks every line to place it, so it does so in batches between other events.
    lines_->setUniformItemSizes(true);
    lines_->setLayoutMode(QListView::Batched);
    lines_->setBatchSize(kLinesPerLayoutBatch);
    lines_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lines_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lines_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lines_->setTextElideMode(Qt::ElideNone);
    auto *copy = new QAction(Msg(u"copy_lines"), lines_);
    copy->setObjectName(QLatin1String(kDatabaseViewCopy));
    LanguageLoader::ShowMessageText(copy, QStringLiteral("copy_lines"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &DatabaseView::copySelectedLines);
    lines_->addAction(copy);
    lines_->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *top = new QHBoxLayout;
    top->addWidget(openButton_);
    top->addSpacing(16);
    top->addWidget(NamedLabel(QStringLiteral("Size:"), kDatabaseViewSizeLabel, this));
    top->addWidget(sizeLabel_);
    top->addStretch(1);

    auto *headings = new QHBoxLayout;
    headings->addWidget(NamedLabel(QStringLiteral("Addr"), kDatabaseViewAddrHeading, this), 1);
    headings->addWidget(NamedLabel(QStringLiteral("Label"), kDatabaseViewLabelHeading, this), 1);
    headings->addWidget(NamedLabel(QStringLiteral("Description"), kDatabaseViewDescriptionHeading, this), 2);
    headings->addWidget(NamedLabel(QStringLiteral("Detales"), kDatabaseViewDetailsHeading, this), 4);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(headings);
    layout->addWidget(lines_, 1);
}

void DatabaseView::showDescription(std::shared_ptr<const iTunesDB::DatabaseDescription> description, qint64 fileSize)
{
    model_->setDescription(std::move(description));
    model_->setLineSize(lineSize());
    sizeLabel_->setText(QString::number(std::max<qint64>(fileSize, 0)));
}

QSize DatabaseView::lineSize() const
{
    const int lines = model_->rowCount();
    if (lines == 0)
        return {};
    const QFontMetrics metrics(lines_->font());
    const int step = std::max(1, lines / kWidthSample);
    QStringList sample;
    for (int line = 0; line < lines; line += step)
        sample.append(model_->description()->line(line));
    // A line's width follows its length in letters: up to kMeasuredLines of the sample's longest
    // are measured, none of half the longest length or less (it would need letters twice as wide
    // to be wider).
    const qsizetype measured = std::min<qsizetype>(kMeasuredLines, sample.size());
    std::partial_sort(sample.begin(), sample.begin() + measured, sample.end(),
                      [](const QString &a, const QString &b) { return a.size() > b.size(); });
    int widest = 0;
    for (qsizetype i = 0; i < measured && sample.at(i).size() * 2 > sample.front().size(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(sample.at(i)));
    // Tabs take more room than the metrics give them.
    return {widest + 8 * metrics.horizontalAdvance(u' ') * 8, metrics.height() + 2};
}

void DatabaseView::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // A window hidden with its minimised parent comes back by itself.
    if (!event->spontaneous())
        emit hidden();
}

void DatabaseView::copySelectedLines()
{
    const QModelIndexList selected = lines_->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    QMimeData *data = model_->mimeData(selected);
    QApplication::clipboard()->setText(data->text());
    delete data;
}
