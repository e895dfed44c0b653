#pragma once

#include <QString>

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
bool WriteIniString(const QString& section, const QString& key, const QString& value, const QString& iniFile);
