#pragma once

#include <QString>
#include <QVariant>

// A small registry: each key ("HKEY_CURRENT_USER\\Software\\Vendor\\App") is
// one INI file under a root folder, its values the file's top-level entries.
// Key paths and value names are plain names: a path that could leave the root
// folder is refused.
namespace KtVoPlatform {
namespace Registry {

// "KtVoClient/registry" in the user's writable configuration folder, or the
// folder set for tests.
QString rootFolder();

// The INI file of a key; empty for a refused path (an empty segment, "." or
// "..", a '/' inside a name, an unknown hive).
QString keyFile(const QString& keyPath);

// The named value of a key; `defaultValue` when the key, the value or the
// path is missing or refused.
QVariant value(const QString& keyPath, const QString& name,
               const QVariant& defaultValue = QVariant());

// Writes one value, creating the key. False for a refused path or name, or
// when the file cannot be written.
bool setValue(const QString& keyPath, const QString& name, const QVariant& value);

// Test seam (registry_fake.cpp): another root folder; empty returns to the
// default. Nothing sets it in the client.
void setRootFolderOverride(const QString& folder);
QString rootFolderOverride();

}  // namespace Registry
}  // namespace KtVoPlatform
