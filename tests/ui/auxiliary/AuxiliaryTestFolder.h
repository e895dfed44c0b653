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
    AuxiliaryTestFolder() {
        home_ = dir_.filePath(QStringLiteral("home"));
        QDir().mkpath(home_);
        qputenv("HOME", home_.toUtf8());
        qputenv("XDG_DATA_HOME", (home_ + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home_ + QStringLiteral("/.config")).toUtf8());

        globals.gblAppPath = dir_.filePath(QStringLiteral("program")) + QLatin1Char('/');
        globals.gblSharePath = globals.gblAppPath;
        globals.gblDataPath = home_ + QStringLiteral("/.local/share/Trawlix/");
        QDir().mkpath(globals.gblAppPath);
        QDir().mkpath(globals.gblDataPath);
        globals.gblIniFile = globals.gblDataPath + QStringLiteral("trawlix.ini");
        globals.gblHelpFile = globals.gblAppPath + QStringLiteral("help/index.html");
        globals.gblProgName = QStringLiteral("Trawlix");
        globals.gblVersion = QStringLiteral("3.6.2");
    }

    bool isValid() const { return dir_.isValid(); }

    // Puts the shipped sound files into the program folder.
    void AddSounds() const {
        for (const char* name : {"ClickBg.wav", "message2.wav"})
            QFile::copy(QStringLiteral(TRAWLIX_SOUND_DIR "/") + QLatin1String(name),
                        globals.gblAppPath + QLatin1String(name));
    }

    // Help pages whose context 1 is not the start page, so the map is seen at work.
    void AddHelpPages() const {
        QDir().mkpath(globals.gblAppPath + QStringLiteral("help"));
        Write(globals.gblHelpFile, "<html><head><title>Start</title></head><body>start</body></html>");
        Write(globals.gblAppPath + QStringLiteral("help/topic-one.html"),
              "<html><head><title>Topic one</title></head><body>one</body></html>");
        Write(globals.gblAppPath + QStringLiteral("help/contexts.map"), "1=topic-one.html\n");
    }

    static QUrl ContextOneTopic() {
        return QUrl::fromLocalFile(globals.gblAppPath + QStringLiteral("help/topic-one.html"));
    }

private:
    static void Write(const QString& path, const QByteArray& text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(text);
    }

    QTemporaryDir dir_;
    QString home_;
};
