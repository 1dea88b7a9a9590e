/*
 * Reads a whole file into memory through two checks on its size. The size the file system reports
 * turns an oversized regular file away before a byte is read, and the read loop counts what really
 * arrives. Each failure leaves its reason in `error` and returns nothing.
 */
#include "platform/assets/bounded_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>
#include <system_error>

namespace platform {

std::string too_large_reason(std::optional<std::uint64_t> size, std::uint64_t max_bytes) {
    if (size)
        return "is " + std::to_string(*size) + " bytes, more than the " +
               std::to_string(max_bytes) + " it may have";
    return "holds more than the " + std::to_string(max_bytes) + " bytes it may have";
}

std::optional<std::string> read_file_bounded(const std::filesystem::path& path,
                                             std::uint64_t max_bytes, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        error = "no such file";
        return std::nullopt;
    }
    if (fs::is_directory(status)) {
        error = "is a folder, not a file";
        return std::nullopt;
    }
    std::string bytes;
    try {
        // Pipes and devices skip this step and rely on the loop's count alone.
        if (fs::is_regular_file(status)) {
            const std::uintmax_t size = fs::file_size(path, ec);
            if (!ec && size > max_bytes) {
                error = too_large_reason(size, max_bytes);
                return std::nullopt;
            }
            // Reserved after the bound check, so a huge claimed size cannot cause a huge
            // allocation. A failed size query just means no reserve.
            if (!ec) bytes.reserve(static_cast<std::size_t>(size));
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        char buffer[64 * 1024];
        while (in) {
            // One byte past the bound tells a file at the bound from a larger one.
            const std::uint64_t room = max_bytes + 1 - bytes.size();
            // With a bound of 100000 the first read asks for 65536 bytes and the second for 34465,
            // which would make 100001.
            const auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(sizeof buffer, room));
            in.read(buffer, want);
            bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
            if (bytes.size() > max_bytes) {
                error = too_large_reason(std::nullopt, max_bytes);
                return std::nullopt;
            }
        }
        // A normal end of file also sets failbit, so badbit alone marks a real error.
        if (in.bad()) {
            error = "read error";
            return std::nullopt;
        }
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read it";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform
