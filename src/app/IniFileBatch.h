#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Gathers every WriteIniString to one settings file while it lives and writes the file
// once at its end: a save that stores many keys replaces the file once, so a crash
// leaves the old settings or the new ones, never a mix. One at a time, on the thread
// that writes the settings.
class IniFileBatch {
public:
    explicit IniFileBatch(const QString& iniFile);
    ~IniFileBatch();
    IniFileBatch(const IniFileBatch&) = delete;
    IniFileBatch& operator=(const IniFileBatch&) = delete;

    // The open batch on `iniFile`, or null.
    static IniFileBatch* Of(const QString& iniFile);

    // The file's text with the values stored so far; nothing when the file could not be
    // read, which drops every value: its other lines would be lost.
    const std::optional<QByteArray>& Content() const { return content_; }
    bool Set(const QString& section, const QString& key, const QString& value);

private:
    QString iniFile_;
    std::optional<QByteArray> content_;
    bool changed_ = false;
};
