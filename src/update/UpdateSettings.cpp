/*
 * Reads the update site and updater token from the settings file, checks their form and stores
 * them in the globals the update check uses; a value that fails its check is replaced by its
 * default.
 */
#include "UpdateSettings.h"

#include "app/Globals.h"
#include "app/IniFile.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// Accepts scheme, host and an optional port. A user name, query, fragment or path beyond "/" is
// refused, because callers append their own path to the site.
bool IsWebSite(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           (url.path().isEmpty() || url.path() == QLatin1String("/")) && !url.hasQuery() && !url.hasFragment();
}

// Expects trimmed text, as `$` would also match before a final line break.
bool IsToken(const QString& text) {
    static const QRegularExpression twelveDigits(QStringLiteral("^[0-9]{12}$"));
    return twelveDigits.match(text).hasMatch();
}

} // namespace

void LoadUpdateSettings() {
    const QString general = QStringLiteral("General");
    QString site =
        ReadIniString(general, QStringLiteral("Update Site"), kDefaultUpdateSite, globals.gblIniFile).trimmed();
    if (site.endsWith(QLatin1Char('/'))) site.chop(1);
    gblUpdateSite = IsWebSite(site) ? site : kDefaultUpdateSite;

    const QString token =
        ReadIniString(general, QStringLiteral("Updater Token"), kDefaultUpdaterToken, globals.gblIniFile).trimmed();
    gblUpdaterToken = IsToken(token) ? token : kDefaultUpdaterToken;
}
