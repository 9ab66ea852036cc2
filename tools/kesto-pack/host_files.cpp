#include "tools/kesto-pack/host_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kesto::pack {

bool readHostFile(const std::string& path, std::string& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    bytes = std::move(content).str();
    if (bytes.size() > 0xFFFFFFFFu) {
        error = path + " is 4 GiB or more";
        return false;
    }
    return true;
}

bool writeHostFile(const std::string& path, const std::string& bytes, std::string& error)
{
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            error = "cannot write " + path;
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) {
        error = "cannot write " + path + ": " + renamed.message();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

} // namespace kesto::pack
