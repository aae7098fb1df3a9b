/*
 * Turns the raw command line into a StartOptions value before any application object exists. A
 * QCommandLineParser knows brindle's own options and also Qt's own options, which are hidden from
 * help so they pass without a parse error. The result either ends the run with text and an exit
 * code (a command-line error, help, or version) or carries the demo-card flag and the settings
 * file into a normal start.
 */
#include "StartOptions.h"

#include "i18n/MessageTexts.h"

#include <QCommandLineParser>

namespace {

// Options of Qt's own that the application object takes from the command line.
const char *const kQtOptionsWithValue[] = {
    "platform",      "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon",   "qwindowtitle",       "session",       "display", "geometry",
    "style",         "stylesheet",         "name",          "title",   "visual",
    "qmljsdebugger", "fontengine"};
// Qt options that take no value; without them, a flag such as -reverse would be an unknown option
// and parsing would fail.
const char *const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Works on a copy of the option: it is marked hidden from --help and then returned for addOption.
QCommandLineOption Hidden(QCommandLineOption option)
{
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

} // namespace

StartOptions StartOptions::Parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform offscreen); ours read the same either way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Msg(u"cli_description"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption demoCard(QStringLiteral("demo-card"), Msg(u"cli_demo_card"));
    const QCommandLineOption ini(QStringLiteral("ini"), Msg(u"cli_ini"), QStringLiteral("FILE"));
    parser.addOptions({demoCard, ini});
    for (const char *name : kQtOptionsWithValue)
        parser.addOption(Hidden(QCommandLineOption(QString::fromLatin1(name), {}, QStringLiteral("value"))));
    for (const char *name : kQtFlags)
        parser.addOption(Hidden(QCommandLineOption(QString::fromLatin1(name))));

    StartOptions options;
    const QString program = QStringLiteral("brindle");
    // A positional argument is also refused with code 2. In that case parsing succeeded and
    // errorText() is empty, so the message names the first positional argument instead.
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
        options.exit = true;
        options.exitCode = 2;
        const QString problem = parser.errorText().isEmpty()
                                    ? MsgWith(u"cli_unexpected", parser.positionalArguments().first())
                                    : parser.errorText();
        options.error = program + QLatin1String(": ") + problem + u'\n' + Msg(u"cli_try_help") + u'\n';
        return options;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        options.exit = true;
        QString text = parser.helpText();
        // Before the application object exists the parser does not know the program's name.
        const qsizetype nameEnd = text.indexOf(QLatin1String(" [options]"));
        // "Usage: " is 7 characters, so the program path from there up to " [options]" is
        // replaced; for example "Usage: /opt/x [options]" becomes "Usage: brindle [options]".
        if (text.startsWith(QLatin1String("Usage: ")) && nameEnd > 0)
            text.replace(7, nameEnd - 7, program);
        options.output = text;
        return options;
    }
    if (parser.isSet(version)) {
        options.exit = true;
        options.output = QStringLiteral("Brindle %1\n").arg(QStringLiteral(BRINDLE_VERSION));
        return options;
    }
    options.demoCard = parser.isSet(demoCard);
    options.settingsFile = parser.value(ini);
    return options;
}
