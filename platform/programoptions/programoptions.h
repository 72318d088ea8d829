#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

// What a program does with --help, --version and a wrong argument, decided
// before any application object exists: no display is opened and no file
// is read or written for them.
namespace KtVoPlatform {
namespace ProgramOptions {

// One option of a program: the option as its parser takes it, and the line
// its usage shows for it.
struct Option {
    QCommandLineOption option;
    QString explanation;
};

// An option that takes a value, its value name the description (as the
// programs have always registered theirs).
Option valueOption(const char* name, const char* description, const char* defaultValue,
                   const char* explanation);

struct Program {
    QString name;         // "KtVoClient"
    QString version;      // printed by --version
    QString description;  // one or two lines under the usage line
    QList<Option> options;
};

struct Answer {
    int exitCode = -1;  // -1: go on and run
    QString out;        // for stdout
    QString err;        // for stderr, one line
};

// Gives the parser the program's options, single-dash words read as long
// options (the way the programs have always read them).
void prepare(QCommandLineParser& parser, const Program& program);

// The usage text: the options as written on the command line, each with
// its value name and explanation, then --help and --version.
QString usage(const Program& program);

// --help (-h) answers the usage, --version (-v) the version, both with
// code 0; an unknown option, an option without its value or a word that is
// no option answers one line with code 2. Otherwise the code is -1. Single
// dash words are long options, as the programs' own parsers read them.
Answer answer(const Program& program, const QStringList& arguments);

// The arguments less the options that Qt's GUI application takes itself
// ("-platform offscreen", "-style=fusion", "-reverse"...), which every GUI
// program accepts beside its own.
QStringList withoutQtGuiOptions(const QStringList& arguments);

// argv as text, the first entry the program.
QStringList fromArgv(int argc, char** argv);

// Writes the answer's texts to stdout and stderr.
void print(const Answer& answer);

}  // namespace ProgramOptions
}  // namespace KtVoPlatform
