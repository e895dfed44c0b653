#include "Settings.h"

#include "FolderPath.h"
#include "Globals.h"
#include "IniFile.h"

#include "platform/StandardFolders.h"
#include "platform/TextEditors.h"

namespace {

QString ReadGeneral(const char* key, const QString& defaultValue)
{
    return ReadIniString(QStringLiteral("General"), QString::fromLatin1(key), defaultValue, gblIniFile);
}

} // namespace

void LoadSettings()
{
    gblDirectory = ReadGeneral("Directory", WithTrailingSlash(platform::HomeFolder()));
    gblFilePattern = ReadGeneral("File Pattern", QStringLiteral("*.*"));
    if (ReadGeneral("Show Quick Start", QStringLiteral("YES")).toUpper() == QStringLiteral("YES"))
        gblShowQuickStart = true;
    gblOpenWith = ReadGeneral("Open With", platform::DefaultTextEditor());
    if (ReadGeneral("Use File Associations", QStringLiteral("FALSE")).toUpper() == QStringLiteral("TRUE"))
        gblUseFileAssociations = true;
}
