/*
 * Holds command-line text as a list of typed pieces and turns it into arguments by the Windows
 * rules. append and replace build the piece list and merge neighbouring Text pieces; replace
 * rewrites only Text pieces, so Path and Tag values stay literal. arguments flattens the pieces
 * into characters tagged with their kind and hands them to SplitChars, which applies the quote and
 * backslash rules to Text characters only. hostArguments then maps drive-form paths to host paths,
 * except in arguments that hold part of a tag.
 */
#include "CommandLine.h"

#include "DriveTable.h"
#include "FilePaths.h"

#include <QDir>

#include <vector>

namespace {

// One character of the flattened text, with the kind of the piece it came from, so that splitting
// can tell syntax from value.
struct Char
{
    QChar ch;
    CommandLine::Kind kind;
};

bool IsBlank(QChar ch)
{
    return ch == u' ' || ch == u'\t';
}

// The rules of the Microsoft C runtime: 2n backslashes before a quote give n backslashes and
// the quote opens or closes a quoted part; 2n+1 give n backslashes and a literal quote; a pair
// of quotes inside a quoted part gives one literal quote; other backslashes are literal.
QList<CommandLine::Argument> SplitChars(const std::vector<Char> &chars)
{
    QList<CommandLine::Argument> result;
    CommandLine::Argument current;
    // started marks an argument in progress even while it is empty, so the text "" gives one empty
    // argument.
    bool started = false;
    bool quoted = false;
    const size_t n = chars.size();
    size_t i = 0;

    auto isTextChar = [&](size_t at, QChar ch) {
        return at < n && chars[at].kind == CommandLine::Kind::Text && chars[at].ch == ch;
    };

    while (i < n) {
        const Char &c = chars[i];
        // Value characters are copied as they are and start or continue an argument; a blank or
        // quote inside a path never splits it.
        if (c.kind != CommandLine::Kind::Text) {
            current.value += c.ch;
            current.holdsTag = current.holdsTag || c.kind == CommandLine::Kind::Tag;
            started = true;
            ++i;
            continue;
        }
        if (IsBlank(c.ch) && !quoted) {
            if (started)
                result.append(current);
            current = {};
            started = false;
            ++i;
            continue;
        }
        started = true;
        // Example: three backslashes then a quote add one backslash and a literal quote; two
        // backslashes then a quote add one backslash and leave the quote to toggle quoting. The
        // run of backslashes stops at a value character.
        if (c.ch == u'\\') {
            size_t count = 0;
            while (isTextChar(i, u'\\')) {
                ++count;
                ++i;
            }
            if (isTextChar(i, u'"')) {
                current.value += QString(qsizetype(count / 2), u'\\');
                if (count % 2 == 1) {
                    current.value += u'"';
                    ++i;
                }
                // An even count leaves the quote to the branch below.
            } else {
                current.value += QString(qsizetype(count), u'\\');
            }
            continue;
        }
        if (c.ch == u'"') {
            // Inside quotes a doubled quote is a literal one and quoting continues: "a""b" gives
            // a"b.
            if (quoted && isTextChar(i + 1, u'"')) {
                current.value += u'"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current.value += c.ch;
        ++i;
    }
    // The last argument is kept without a trailing blank, and an unclosed quote simply runs to the
    // end of the text.
    if (started)
        result.append(current);
    return result;
}

} // namespace

void CommandLine::appendPiece(const Piece &piece)
{
    // Empty pieces are dropped, so a line built only from empty strings stays isEmpty.
    if (piece.text.isEmpty())
        return;
    // Neighbouring text pieces are joined, so that a placeholder never straddles two of them.
    if (piece.kind == Kind::Text && !pieces_.isEmpty() && pieces_.last().kind == Kind::Text)
        pieces_.last().text += piece.text;
    else
        pieces_.append(piece);
}

CommandLine &CommandLine::append(const QString &piece, Kind kind)
{
    appendPiece(Piece{piece, kind});
    return *this;
}

CommandLine &CommandLine::append(const CommandLine &other)
{
    for (const Piece &piece : other.pieces_)
        appendPiece(piece);
    return *this;
}

CommandLine &CommandLine::replace(QStringView placeholder, const CommandLine &with)
{
    // An empty placeholder would match at every position, so it leaves the line unchanged.
    if (placeholder.isEmpty())
        return *this;
    CommandLine result;
    for (const Piece &piece : std::as_const(pieces_)) {
        if (piece.kind != Kind::Text) {
            result.appendPiece(piece);
            continue;
        }
        qsizetype from = 0;
        for (;;) {
            // The search resumes after each match in the original piece, so text brought in by
            // `with` is never searched again in the same call.
            const qsizetype at = piece.text.indexOf(placeholder, from, Qt::CaseInsensitive);
            if (at < 0)
                break;
            result.append(piece.text.mid(from, at - from));
            // The pieces of `with` go through appendPiece, so its text merges with the surrounding
            // text and its values keep their kind.
            result.append(with);
            from = at + placeholder.size();
        }
        result.append(piece.text.mid(from));
    }
    pieces_ = std::move(result.pieces_);
    return *this;
}

QString CommandLine::text() const
{
    QString result;
    for (const Piece &piece : pieces_)
        result += piece.text;
    return result;
}

QList<CommandLine::Argument> CommandLine::arguments() const
{
    std::vector<Char> chars;
    for (const Piece &piece : pieces_) {
        for (QChar ch : piece.text)
            chars.push_back(Char{ch, piece.kind});
    }
    return SplitChars(chars);
}

QStringList CommandLine::hostArguments() const
{
    QStringList result;
    for (const Argument &argument : arguments()) {
        // An argument holding part of a tag is passed as typed even when it looks like a drive
        // path.
        if (argument.holdsTag || !FilePaths::IsDrivePath(argument.value)) {
            result.append(argument.value);
            continue;
        }
        // An empty host path, as for an unassigned drive letter, keeps the drive form.
        const QString host = HostPath(argument.value);
        // "C:\\temp.mp3" names C:\temp.mp3; the doubled separator is dropped here.
        result.append(host.isEmpty() ? argument.value : QDir::cleanPath(host));
    }
    return result;
}

QStringList CommandLine::Split(const QString &text)
{
    QStringList result;
    // The whole text becomes one Text piece, so every character obeys the quoting rules.
    for (const Argument &argument : CommandLine(text).arguments())
        result.append(argument.value);
    return result;
}
