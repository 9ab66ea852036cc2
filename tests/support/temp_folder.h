#pragma once

#include <string>
#include <string_view>

namespace kesto::test {

// A fresh folder below the system's temporary folder; it and everything in it
// are removed at the end. Paths given to it are relative and use '/'.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string pathOf(std::string_view relative) const;

    // Makes the folder the working directory until the end (every test case
    // runs in a process of its own).
    void enter();

    // Writes a file, creating the folders on the way.
    void write(std::string_view relative, std::string_view bytes) const;
    std::string read(std::string_view relative) const;
    bool exists(std::string_view relative) const;

private:
    std::string path_;
    std::string previousWorkingDirectory_;
};

} // namespace kesto::test
