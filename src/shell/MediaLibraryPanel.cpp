/*
 * Builds the library panel: the track list over the shared model, an empty-list hint, and a search
 * row made of a label, a text box and a "Next" button. The search is incremental. Every edit to
 * the box searches again from the first line, while "Next" and Enter continue after the focused
 * line and wrap to the top. A found line is shown, and a miss leaves the list where it was. An
 * event filter on the list lets the user type into the search box without leaving the list.
 */
#include "shell/MediaLibraryPanel.h"

#include "shell/EmptyListHint.h"
#include "shell/ObjectNames.h"
#include "shell/TrackTableView.h"
#include "trackstore/TrackTableModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A key that types a character into the search box: printable text without Ctrl, Alt or Meta.
bool TypesCharacter(const QKeyEvent *event)
{
    // Ctrl, Alt or Meta combinations are shortcuts rather than text, so they never reach the
    // search box. Shift is allowed, so capital letters still type.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    // Rejects control characters (codes below 32) and DEL (127). For example, Tab's text is code
    // 9, so Tab falls through to the list.
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() >= 32 && ch.unicode() != 127; });
}

} // namespace

MediaLibraryPanel::MediaLibraryPanel(TrackTableModel *model, QWidget *parent)
    : QWidget(parent)
    , model_(model)
    , list_(new TrackTableView(this))
    , searchBox_(new QLineEdit(this))
    , searchButton_(new QPushButton(QStringLiteral("Next"), this))
{
    list_->setObjectName(QLatin1String(ObjectNames::kMediaLibraryList));
    list_->setAccessibleName(QStringLiteral("Media library"));
    list_->setModel(model_);
    // The filter sends key presses on the list to searchKey before the list itself handles them.
    list_->installEventFilter(this);
    list_->setMinimumHeight(200);
    (new EmptyListHint(list_, QStringLiteral("empty_media_library")))
        ->setObjectName(QLatin1String(ObjectNames::kEmptyMediaLibraryHint));

    auto *label = new QLabel(QStringLiteral("Search:"), this);
    label->setObjectName(QLatin1String(ObjectNames::kSearchLabel));
    label->setBuddy(searchBox_);
    searchBox_->setObjectName(QLatin1String(ObjectNames::kSearchBox));
    searchButton_->setObjectName(QLatin1String(ObjectNames::kSearchNextButton));

    auto *search = new QHBoxLayout;
    search->addWidget(label);
    search->addWidget(searchBox_, 1);
    search->addWidget(searchButton_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_, 1);
    layout->addLayout(search);

    connect(searchBox_, &QLineEdit::textChanged, this, &MediaLibraryPanel::searchFromTop);
    connect(searchButton_, &QPushButton::clicked, this, &MediaLibraryPanel::findNext);
}

void MediaLibraryPanel::searchFromTop()
{
    focusFound(model_->findLine(searchBox_->text(), 0));
}

void MediaLibraryPanel::findNext()
{
    const int focused = list_->focusedLine();
    const int start = focused < 0 || focused + 1 >= list_->lineCount() ? 0 : focused + 1;
    focusFound(model_->findLine(searchBox_->text(), start));
}

void MediaLibraryPanel::focusFound(int line)
{
    // A negative line means no match; the list's position is left unchanged.
    if (line >= 0)
        list_->showLine(line);
}

bool MediaLibraryPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A true result from searchKey swallows the key; a false result lets the list handle it as
    // usual.
    if (watched == list_ && event->type() == QEvent::KeyPress)
        return searchKey(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

bool MediaLibraryPanel::searchKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        findNext();
        return true;
    case Qt::Key_Backspace:
        // Removes at most one character: "abc" becomes "ab", and an empty box stays empty. setText
        // then fires textChanged, so the search runs again from the top.
        searchBox_->setText(searchBox_->text().chopped(std::min<qsizetype>(1, searchBox_->text().size())));
        return true;
    case Qt::Key_Escape:
        searchBox_->clear();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Navigation keys clear the search, so the next typed character starts a fresh search
        // text.
        searchBox_->clear();
        return false; // the list moves as usual
    default:
        break;
    }
    if (!TypesCharacter(event))
        return false;
    searchBox_->setText(searchBox_->text() + event->text());
    return true;
}
