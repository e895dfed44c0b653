#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace platform {

namespace {

constexpr int kConnectWaitMs = 2000;

} // namespace

QString InstanceSocketPath(const QString& program) {
    const QString name = program.toLower() + QStringLiteral(".instance");
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return runtime + QLatin1Char('/') + name;
    return QDir::tempPath() + QLatin1Char('/') + QString::number(::getuid()) + QLatin1Char('-') + name;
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

QLocalServer* ListenForInstances(const QString& socketPath, QObject* parent,
                                 std::function<void(const QByteArray&)> onMessage) {
    auto* server = new QLocalServer(parent);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath)) {
        // Only a socket nobody answers on is stale and may be taken over.
        if (IsInstanceRunning(socketPath) || !QLocalServer::removeServer(socketPath) || !server->listen(socketPath)) {
            delete server;
            return nullptr;
        }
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
