#pragma once

#include <QString>

// Where updates come from and the number by which the updater knows its caller. Both
// live in the settings file, so a new site or token needs no rebuild; the program
// only reads them (keys "Update Site" and "Updater Token" of section "General").

// The site default is a placeholder to be replaced by the real address on deployment.
inline const QString kDefaultUpdateSite = QStringLiteral("https://updates.example.com");
inline const QString kDefaultUpdaterToken = QStringLiteral("604817293514");

// Scheme and host of the update site, without a trailing "/".
inline QString gblUpdateSite = kDefaultUpdateSite;
// Twelve decimal digits, handed to the updater as its first field.
inline QString gblUpdaterToken = kDefaultUpdaterToken;

// Reads both values from the settings file `globals.gblIniFile` at start-up. A site that is not
// an http or https address with a host, or a token that is not twelve digits, gives the
// default: these values end up in a browser and in another program's command line.
void LoadUpdateSettings();
