#pragma once

namespace kesto {

// An open file of the system, or none. It only names the file: copies name
// the same one, and whoever opened it closes it.
class FileHandle {
public:
    // No file.
    FileHandle();

    // Names the file of a handle the system gave; its invalid handle gives none.
    static FileHandle fromNative(void* native);
    void* native() const { return native_; }

    bool isOpen() const;
    // Closes the file; the handle names none after. False when there was no
    // file or the system refused.
    bool close();

    friend bool operator==(const FileHandle&, const FileHandle&) = default;

private:
    void* native_;
};

} // namespace kesto
