#include "ContainingFile.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace viewer {

QByteArray ContainingFile(const QByteArray& pathLine) {
    namespace fs = std::filesystem;
    // The bytes as they are: a name that is not valid UTF-8 still names its file.
    const std::string path = pathLine.toStdString();
    std::error_code error;
    if (fs::exists(fs::path(path), error)) return pathLine;
    for (size_t cut = path.rfind('/'); cut != std::string::npos && cut > 0; cut = path.rfind('/', cut - 1)) {
        if (fs::is_regular_file(fs::path(path.substr(0, cut)), error)) return pathLine.left(qsizetype(cut));
    }
    return pathLine;
}

} // namespace viewer
