/*
 * Passes one whole buffer through AtomicFileWriter, stopping at the first step that fails.
 */
#include "AtomicFile.h"

#include "AtomicFileWriter.h"

namespace platform {

bool WriteFileAtomically(const QString& path, const QByteArray& data) {
    AtomicFileWriter writer(path);
    return writer.open() && writer.write(data) && writer.commit();
}

} // namespace platform
