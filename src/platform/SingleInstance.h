#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QLocalServer;
class QObject;

namespace platform {

// The per-user local socket by which instances of `program` find each other. Lives in
// the user's runtime folder, or else in a folder of the user's own (mode 0700) in the
// temp folder, so two users never see each other's instance. Empty when no such
// folder can be had.
QString InstanceSocketPath(const QString& program);

// True when an instance is listening on `socketPath`.
bool IsInstanceRunning(const QString& socketPath);

// Hands `message` to the instance listening on `socketPath`; true once it is delivered.
bool SendToRunningInstance(const QString& socketPath, const QByteArray& message);

// Makes this process the instance others find: every message a later instance sends
// is passed to `onMessage` on this thread. A socket left behind by a crashed instance
// is replaced; while another instance listens, this one takes over when that one ends.
// Returns the server, owned by `parent`, or nullptr when listening failed.
QLocalServer* ListenForInstances(const QString& socketPath, QObject* parent,
                                 std::function<void(const QByteArray&)> onMessage);

} // namespace platform
