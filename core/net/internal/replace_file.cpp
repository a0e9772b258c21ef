/*
 * Renames a file through std::filesystem, passing both paths as UTF-16 so that non-ASCII names
 * survive, and reports a failed rename without throwing.
 */
#include "core/net/internal/replace_file.h"

#include <filesystem>
#include <system_error>

namespace sq::net_internal {

bool replaceFile(const QString& from, const QString& to, QString* error)
{
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), code);
    if (code && error)
        *error = QString::fromStdString(code.message());
    return !code;
}

} // namespace sq::net_internal
