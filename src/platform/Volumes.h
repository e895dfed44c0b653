#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The root folders of the mounted volumes that hold real files (the program's
// "drives"), sorted; pseudo file systems and bind-mounted single files are left out.
QStringList MountedVolumes();

// The root folder of the volume that holds `path` ("/" when it cannot be told).
QString VolumeRootOf(const QString& path);

// Why a volume cannot be read: the system's error number and its description.
struct VolumeError {
    int number = 0;
    QString description;
};

// Tries to read the first entry of `folder`, the way a user's first look at a volume
// would. Returns true when it can be read, otherwise fills `error`.
bool ProbeFolder(const QString& folder, VolumeError* error);

// The same for a folder given as the bytes of its path.
bool ProbeFolder(const QByteArray& folder, VolumeError* error);

} // namespace platform
