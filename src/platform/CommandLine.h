#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A console program's argument text under construction. The text is read by the Windows
// command-line rules (blanks separate arguments, double quotes group them, backslashes escape
// quotes), but pieces added as values (a file path, a tag) are taken whole: whatever they hold,
// they never add, split or end an argument, and placeholders inside them are never filled.
// This keeps the text exactly as the templates spell it while a title such as `He said \` or a
// path containing "<artist>" still reaches the program unchanged.
class CommandLine
{
public:
    // How a piece is read. Text follows the command-line rules; a path or a tag is literal.
    // Path arguments in drive form are mapped to host paths; tag arguments never are.
    enum class Kind { Text, Path, Tag };

    struct Argument
    {
        QString value;
        bool holdsTag = false; // some part of it came from a tag value
    };

    CommandLine() = default;
    explicit CommandLine(const QString &text) { append(text); }

    CommandLine &append(const QString &piece, Kind kind = Kind::Text);
    CommandLine &append(const CommandLine &other);

    // Replaces every occurrence of `placeholder` (letter case ignored) in the text pieces.
    // Text pieces of `with` can themselves be filled by later calls; its values cannot.
    CommandLine &replace(QStringView placeholder, const CommandLine &with);
    CommandLine &replace(QStringView placeholder, const QString &text)
    {
        return replace(placeholder, CommandLine(text));
    }

    // The whole text, letter for letter.
    QString text() const;
    bool isEmpty() const { return pieces_.isEmpty(); }

    // The arguments the text holds, by the Windows rules.
    QList<Argument> arguments() const;

    // The arguments as a program on this system gets them: every argument in drive form that
    // does not hold a tag becomes its host path (an unassigned drive letter leaves it as it is).
    QStringList hostArguments() const;

    // The arguments of a plain text, by the Windows rules.
    static QStringList Split(const QString &text);

private:
    struct Piece
    {
        QString text;
        Kind kind = Kind::Text;
    };

    void appendPiece(const Piece &piece);

    QList<Piece> pieces_;
};
