#include "programoptions.h"

#include <cstdio>

namespace KtVoPlatform {
namespace ProgramOptions {

namespace {

const QCommandLineOption& helpOption() {
    static const QCommandLineOption option(
        QStringList{QStringLiteral("h"), QStringLiteral("help")});
    return option;
}

const QCommandLineOption& versionOption() {
    static const QCommandLineOption option(
        QStringList{QStringLiteral("v"), QStringLiteral("version")});
    return option;
}

QString spelling(const QCommandLineOption& option) {
    QStringList names;
    for (const QString& name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QStringLiteral("=<") + option.valueName() + QLatin1Char('>');
    return text;
}

// Qt's GUI application takes these from the command line itself.
const QStringList& qtValueOptions() {
    static const QStringList names{
        QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"),
        QStringLiteral("qwindowtitle"),    QStringLiteral("title"),
        QStringLiteral("qwindowicon"),     QStringLiteral("icon"),
        QStringLiteral("session"),         QStringLiteral("display"),
        QStringLiteral("style"),           QStringLiteral("stylesheet")};
    return names;
}

const QStringList& qtFlags() {
    static const QStringList names{QStringLiteral("reverse"), QStringLiteral("testability"),
                                   QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                   QStringLiteral("sync"),    QStringLiteral("widgetcount")};
    return names;
}

}  // namespace

Option valueOption(const char* name, const char* description, const char* defaultValue,
                   const char* explanation) {
    return {QCommandLineOption(QString::fromUtf8(name), QString::fromUtf8(description),
                               QString::fromUtf8(description), QString::fromUtf8(defaultValue)),
            QString::fromUtf8(explanation)};
}

void prepare(QCommandLineParser& parser, const Program& program) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Option& o : program.options) parser.addOption(o.option);
}

QString usage(const Program& program) {
    QList<QPair<QString, QString>> rows;
    for (const Option& o : program.options) rows.append({spelling(o.option), o.explanation});
    rows.append({spelling(helpOption()), QStringLiteral("Shows this help and exits.")});
    rows.append({spelling(versionOption()), QStringLiteral("Shows the version and exits.")});
    int width = 0;
    for (const auto& row : rows) width = qMax(width, row.first.size());

    QString text = QStringLiteral("Usage: ") + program.name + QStringLiteral(" [options]\n");
    if (!program.description.isEmpty()) text += program.description + QLatin1Char('\n');
    text += QStringLiteral("\nOptions:\n");
    for (const auto& row : rows)
        text += QStringLiteral("  ") + row.first.leftJustified(width) + QStringLiteral("  ") +
                row.second + QLatin1Char('\n');
    if (!program.options.isEmpty())
        text += QStringLiteral(
            "\nA single dash works as well as two; a value may also follow "
            "its option as the next argument.\n");
    return text;
}

Answer answer(const Program& program, const QStringList& arguments) {
    QCommandLineParser parser;
    prepare(parser, program);
    parser.addOption(helpOption());
    parser.addOption(versionOption());

    Answer a;
    const QString prefix = program.name + QStringLiteral(": ");
    const QString hint = QStringLiteral(" (see ") + program.name + QStringLiteral(" --help)");
    // An empty list has no program name for the parser to skip.
    const QStringList args = arguments.isEmpty() ? QStringList{program.name} : arguments;
    if (!parser.parse(args)) {
        a.exitCode = 2;
        a.err = prefix + parser.errorText() + hint + QLatin1Char('\n');
    } else if (parser.isSet(helpOption())) {
        a.exitCode = 0;
        a.out = usage(program);
    } else if (parser.isSet(versionOption())) {
        a.exitCode = 0;
        a.out = program.name + QLatin1Char(' ') + program.version + QLatin1Char('\n');
    } else if (!parser.positionalArguments().isEmpty()) {
        a.exitCode = 2;
        a.err = prefix + QStringLiteral("unexpected argument '") +
                parser.positionalArguments().constFirst() + QLatin1Char('\'') + hint +
                QLatin1Char('\n');
    }
    return a;
}

QStringList withoutQtGuiOptions(const QStringList& arguments) {
    QStringList kept;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (i == 0 || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("--")) {
            kept << arg;
            continue;
        }
        QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const int equals = name.indexOf(QLatin1Char('='));
        const bool inlineValue = equals >= 0;
        if (inlineValue) name.truncate(equals);
        if (name == QLatin1String("qmljsdebugger") && inlineValue) continue;
        if (qtFlags().contains(name) && !inlineValue) continue;
        if (qtValueOptions().contains(name)) {
            // Qt takes the next word as the value, whatever it is.
            if (!inlineValue) ++i;
            continue;
        }
        kept << arg;
    }
    return kept;
}

QStringList fromArgv(int argc, char** argv) {
    QStringList args;
    for (int i = 0; argv && i < argc; ++i)
        if (argv[i]) args << QString::fromLocal8Bit(argv[i]);
    return args;
}

void print(const Answer& answer) {
    if (!answer.out.isEmpty()) std::fputs(answer.out.toLocal8Bit().constData(), stdout);
    if (!answer.err.isEmpty()) std::fputs(answer.err.toLocal8Bit().constData(), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
}

}  // namespace ProgramOptions
}  // namespace KtVoPlatform
