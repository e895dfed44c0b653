#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The settings file is a classic INI file: "[section]" lines, then "key=value" lines.
// Section and key names match without regard to case; the first occurrence wins;
// leading and trailing blanks around names and values are not part of them.

// The value stored under `key` in `section` of `iniFile`, read back whole however long;
// `defaultValue` when the file, the section or the key is missing or unreadable.
QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue, const QString& iniFile);

// Stores `value` under `key` in `section`, creating the file and the section when
// missing and replacing an existing value in place; every other line is kept byte for
// byte. The file is replaced atomically, so a failed write leaves the old one intact.
// Returns false when nothing was written (unwritable file, or a value spanning lines).
// While an IniFileBatch is open on the file, the value joins the batch's one write.
bool WriteIniString(const QString& section, const QString& key, const QString& value, const QString& iniFile);

// The settings file's bytes: empty when there is no file, nothing when it cannot be read.
std::optional<QByteArray> ReadIniFile(const QString& iniFile);

// Stores `value` under `key` in `section` of the file text `data`, by the rules of
// WriteIniString; false, with `data` unchanged, for a name or value it refuses.
bool SetIniString(QByteArray& data, const QString& section, const QString& key, const QString& value);
