/*
 * Gives a test a private folder on disk and cleans up after it. Relative paths are joined to the
 * folder's path, so reading and writing work whether or not the folder has been entered.
 */
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kesto::test {

TempFolder::TempFolder()
{
    // mkdtemp replaces the six X characters in place, so the pattern then holds the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "kesto-test-XXXXXX").string();
    // Left empty when the folder cannot be made; the test then fails on its files.
    if (mkdtemp(pattern.data()))
        path_ = pattern;
}

TempFolder::~TempFolder()
{
    // The old directory is restored before the folder is removed.
    if (!previousWorkingDirectory_.empty())
        std::filesystem::current_path(previousWorkingDirectory_);
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::pathOf(std::string_view relative) const
{
    return path_ + "/" + std::string(relative);
}

void TempFolder::enter()
{
    // Only the first call records the directory, so entering twice still leads back to the
    // original one.
    if (previousWorkingDirectory_.empty())
        previousWorkingDirectory_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

void TempFolder::write(std::string_view relative, std::string_view bytes) const
{
    std::filesystem::path file = pathOf(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::read(std::string_view relative) const
{
    // A file that cannot be opened reads as an empty string, just as an empty file does.
    std::ifstream in(pathOf(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool TempFolder::exists(std::string_view relative) const
{
    return std::filesystem::exists(pathOf(relative));
}

} // namespace kesto::test
