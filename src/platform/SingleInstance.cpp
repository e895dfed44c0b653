#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kConnectWaitMs = 2000;

} // namespace

QString InstanceSocketPath(const QString& program) {
    const QString name = program.toLower() + QStringLiteral(".instance");
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return runtime + QLatin1Char('/') + name;
    // No runtime folder: a folder of this user's own in the temp folder, readable by
    // nobody else, never one another user made (they could read or replace the socket).
    const QString folder =
        QDir::tempPath() + QLatin1Char('/') + QString::number(::getuid()) + QLatin1Char('-') + program.toLower();
    const QByteArray encoded = QFile::encodeName(folder);
    ::mkdir(encoded.constData(), 0700);
    struct stat info {};
    if (::lstat(encoded.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 0077) != 0)
        return QString();
    return folder + QLatin1Char('/') + name;
}

bool IsInstanceRunning(const QString& socketPath) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    const bool running = socket.waitForConnected(kConnectWaitMs);
    socket.abort();
    return running;
}

bool SendToRunningInstance(const QString& socketPath, const QByteArray& message) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kConnectWaitMs)) return false;
    socket.write(message + '\n');
    if (!socket.waitForBytesWritten(kConnectWaitMs)) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kConnectWaitMs);
    return true;
}

namespace {

// Listens on `socketPath`; a socket left behind by a crashed instance is replaced.
// Listening would also replace the socket of an instance that runs (it is made aside
// and renamed into place), which then could no longer be found, so that is asked first.
bool Listen(QLocalServer* server, const QString& socketPath) {
    if (IsInstanceRunning(socketPath)) return false;
    QLocalServer::removeServer(socketPath);
    return server->listen(socketPath);
}

// Listens on `socketPath`, or, while another instance does, stays connected to it and
// takes its place when it ends, so a later start always finds a running instance.
bool ListenOrFollow(QLocalServer* server, const QString& socketPath) {
    if (Listen(server, socketPath)) return true;
    auto* running = new QLocalSocket(server);
    running->connectToServer(socketPath);
    if (!running->waitForConnected(kConnectWaitMs)) {
        delete running;
        return Listen(server, socketPath);
    }
    QObject::connect(running, &QLocalSocket::disconnected, server, [server, running, socketPath] {
        running->deleteLater();
        ListenOrFollow(server, socketPath);
    });
    return true;
}

} // namespace

QLocalServer* ListenForInstances(const QString& socketPath, QObject* parent,
                                 std::function<void(const QByteArray&)> onMessage) {
    if (socketPath.isEmpty()) return nullptr;
    auto* server = new QLocalServer(parent);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!ListenOrFollow(server, socketPath)) {
        delete server;
        return nullptr;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server, onMessage] {
        while (QLocalSocket* client = server->nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, client, [client, onMessage] {
                while (client->canReadLine()) onMessage(client->readLine().trimmed());
            });
        }
    });
    return server;
}

} // namespace platform
