#include "ContainingFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace viewer {

namespace {

namespace fs = std::filesystem;

// Whether `name` may be what the results file wrote as `written`: a line end in a name
// is written as "?".
bool FitsWritten(const std::string& name, const std::string& written) {
    if (name.size() != written.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool same = name[i] == written[i];
        if (!same && !(written[i] == '?' && (name[i] == '\n' || name[i] == '\r'))) return false;
    }
    return true;
}

// The one name in `folder` that `written` may stand for; none when no name or several fit.
std::optional<std::string> OnlyFittingName(const fs::path& folder, const std::string& written) {
    std::optional<std::string> found;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!FitsWritten(name, written)) continue;
        if (found) return std::nullopt;
        found = name;
    }
    return found;
}

// The path a line stands for whose names held line ends; none when a name that is not
// there fits no name, or more than one, of its folder.
std::optional<std::string> WithLineEnds(const std::string& path) {
    fs::path real = "/";
    std::error_code error;
    for (const fs::path& part : fs::path(path).relative_path()) {
        const std::string written = part.string();
        if (fs::exists(real / part, error) || written.find('?') == std::string::npos) {
            real /= part;
            continue;
        }
        const std::optional<std::string> name = OnlyFittingName(real, written);
        if (!name) return std::nullopt;
        real /= *name;
    }
    return real.string();
}

} // namespace

QByteArray ContainingFile(const QByteArray& pathLine) {
    // The bytes as they are: a name that is not valid UTF-8 still names its file.
    const std::string path = pathLine.toStdString();
    std::error_code error;
    if (fs::exists(fs::path(path), error)) return pathLine;
    if (path.starts_with('/') && path.find('?') != std::string::npos) {
        if (const std::optional<std::string> real = WithLineEnds(path); real && fs::exists(fs::path(*real), error))
            return QByteArray::fromStdString(*real);
    }
    for (size_t cut = path.rfind('/'); cut != std::string::npos && cut > 0; cut = path.rfind('/', cut - 1)) {
        if (fs::is_regular_file(fs::path(path.substr(0, cut)), error)) return pathLine.left(qsizetype(cut));
    }
    return pathLine;
}

} // namespace viewer
