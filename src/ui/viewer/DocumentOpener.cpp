#include "DocumentOpener.h"

#include "app/LosslessText.h"
#include "platform/ProgramStart.h"
#include "platform/TextEditors.h"

namespace viewer {

bool StartDetached(const ProgramCall& call) {
    QList<QByteArray> arguments;
    for (const QString& argument : call.arguments) {
        arguments.append(EncodeLossless(argument));
    }
    return platform::StartProgram(EncodeLossless(call.program), arguments);
}

void OpenByAssociation(const QString& path) {
    const QByteArray bytes = EncodeLossless(path);
    if (platform::OpenWithDesktop(platform::FileUrl(bytes))) {
        return;
    }
    platform::StartProgram(EncodeLossless(platform::DefaultTextEditor()), {bytes});
}

} // namespace viewer
