#pragma once

#include "app/Globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

// A throw-away home, data folder and program folder for one window test, so that no
// real user file is read or written. The program folder gets the shipped sounds.
class AuxiliaryTestFolder {
public:
    AuxiliaryTestFolder()
    {
        home_ = dir_.filePath(QStringLiteral("home"));
        QDir().mkpath(home_);
        qputenv("HOME", home_.toUtf8());
        qputenv("XDG_DATA_HOME", (home_ + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home_ + QStringLiteral("/.config")).toUtf8());

        gblAppPath = dir_.filePath(QStringLiteral("program")) + QLatin1Char('/');
        gblDataPath = home_ + QStringLiteral("/.local/share/Trawlix/");
        QDir().mkpath(gblAppPath);
        QDir().mkpath(gblDataPath);
        gblIniFile = gblDataPath + QStringLiteral("trawlix.ini");
        gblHelpFile = gblAppPath + QStringLiteral("help/index.html");
        gblProgName = QStringLiteral("Trawlix");
        gblVersion = QStringLiteral("3.6.2");
    }

    bool isValid() const { return dir_.isValid(); }

    // Puts the shipped sound files into the program folder.
    void AddSounds() const
    {
        for (const char* name : {"ClickBg.wav", "message2.wav"})
            QFile::copy(QStringLiteral(TRAWLIX_SOUND_DIR "/") + QLatin1String(name), gblAppPath + QLatin1String(name));
    }

    // Help pages whose context 1 is not the start page, so the map is seen at work.
    void AddHelpPages() const
    {
        QDir().mkpath(gblAppPath + QStringLiteral("help"));
        Write(gblHelpFile, "<html><head><title>Start</title></head><body>start</body></html>");
        Write(gblAppPath + QStringLiteral("help/topic-one.html"),
              "<html><head><title>Topic one</title></head><body>one</body></html>");
        Write(gblAppPath + QStringLiteral("help/contexts.map"), "1=topic-one.html\n");
    }

    static QUrl ContextOneTopic() { return QUrl::fromLocalFile(gblAppPath + QStringLiteral("help/topic-one.html")); }

private:
    static void Write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    QTemporaryDir dir_;
    QString home_;
};
