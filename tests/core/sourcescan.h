#pragma once

// Checks over the source tree: the code of each file without its comments
// and literals, the places where rules match it, and a walk over the
// programs' folders that names every match.

#include "ktvotest.h"

#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <utility>

namespace SourceScan {

// The code without its comments and the insides of its text and character
// literals, line breaks kept, so a match names its line.
inline QString codeOnly(const QString& text) {
    QString out;
    out.reserve(text.size());
    enum { Code, Line, Block, Text, Char } state = Code;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        switch (state) {
            case Code:
                if (c == '/' && next == '/') {
                    state = Line;
                    ++i;
                } else if (c == '/' && next == '*') {
                    state = Block;
                    ++i;
                } else if (c == '"') {
                    state = Text;
                    out += c;
                } else if (c == '\'') {
                    state = Char;
                    out += c;
                } else {
                    out += c;
                }
                break;
            case Line:
                if (c == '\n') {
                    state = Code;
                    out += c;
                }
                break;
            case Block:
                if (c == '*' && next == '/') {
                    state = Code;
                    ++i;
                } else if (c == '\n') {
                    out += c;
                }
                break;
            case Text:
            case Char:
                if (c == '\\') {
                    ++i;
                } else if ((state == Text && c == '"') || (state == Char && c == '\'')) {
                    state = Code;
                    out += c;
                } else if (c == '\n') {
                    out += c;
                }
                break;
        }
    }
    return out;
}

struct Finding {
    QString rule;
    int line;
};

// Where the rules match the code of `source`, each with its name.
using Rules = QList<std::pair<const QRegularExpression*, const char*>>;

inline QList<Finding> find(const QString& source, const Rules& rules) {
    const QString code = codeOnly(source);
    QList<Finding> found;
    for (const auto& rule : rules) {
        auto it = rule.first->globalMatch(code);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            found.append({QLatin1String(rule.second), code.left(m.capturedStart()).count('\n') + 1});
        }
    }
    return found;
}

// "path:line: rule" for every place where the rules match the code of the
// .cpp and .h files of the folders (relative to the source tree), but for
// the allowed paths.
inline QStringList problems(const QStringList& folders, const QStringList& allowed,
                            const Rules& rules) {
    const QString root = KtVoTest::sourceDir();
    QStringList out;
    int files = 0;
    for (const QString& folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + folder,
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size() + 1);
            if (allowed.contains(relative)) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                out << relative + QStringLiteral(": unreadable");
                continue;
            }
            ++files;
            for (const Finding& f : find(QString::fromUtf8(file.readAll()), rules))
                out << QStringLiteral("%1:%2: %3").arg(relative).arg(f.line).arg(f.rule);
        }
    }
    if (files < 100) out << QStringLiteral("only %1 files under %2").arg(files).arg(root);
    return out;
}

}  // namespace SourceScan
