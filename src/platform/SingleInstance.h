#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QLocalServer;
class QObject;

namespace platform {

// The per-user local socket by which instances of `program` find each other. Lives in
// the user's runtime folder, so two users never see each other's instance.
QString InstanceSocketPath(const QString& program);

// True when an instance is listening on `socketPath`.
bool IsInstanceRunning(const QString& socketPath);

// Hands `message` to the instance listening on `socketPath`; true once it is delivered.
bool SendToRunningInstance(const QString& socketPath, const QByteArray& message);

// Makes this process the instance others find: every message a later instance sends
// is passed to `onMessage` on this thread. A socket left behind by a crashed instance
// is replaced. Returns the server, owned by `parent`, or nullptr when listening failed.
QLocalServer* ListenForInstances(const QString& socketPath, QObject* parent,
                                 std::function<void(const QByteArray&)> onMessage);

} // namespace platform
