/*
 * Loads font files in the background and lends one FontFile to the fonts of the same name. The
 * constructor queues the read, anyFontFileLoading() polls it until the bytes arrive, and
 * pollLoad() then opens a FreeType face over them. pendingPath tells the states apart: while it is
 * set the request is outstanding, and once it is empty the object owns whatever buffer and face it
 * got. The map holds weak owners, which do not keep a file alive.
 */
#include "platform/text/font_file.h"

#include "core/array_allocation.h"
#include "core/file_loader.h"
#include "platform/text/freetype_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>

namespace kesto {
namespace {

// Font name -> a weak owner of its file.
std::map<std::string, SharedPtr<FontFile>>& fontFiles()
{
    static std::map<std::string, SharedPtr<FontFile>> files;
    return files;
}

// The name is one file name inside the fonts folder: nothing that names
// another folder or drive.
bool isPlainFontName(const std::string& fontName)
{
    return fontName.find_first_of("\\/:") == std::string::npos && fontName.find("..") == std::string::npos;
}

} // namespace

FontFile::FontFile(std::string fontName) : name(std::move(fontName))
{
    if (!isPlainFontName(name))
        return;
    std::string path = "kesto_win\\fonts\\" + name + ".ftf";
    // An answer other than pending leaves pendingPath empty, so pollLoad() reports no loading and
    // the destructor cancels nothing.
    if (FileLoader::request(defaultLoadOptions(), path.c_str()) == kLoadPending)
        pendingPath = std::move(path);
}

FontFile::~FontFile()
{
    if (!pendingPath.empty()) {
        FileLoader::cancel(pendingPath.c_str());
    } else {
        // The face reads from the buffer, so it is closed before the bytes are freed.
        if (face)
            FT_Done_Face(face);
        freeArray(fileBuffer);
    }
    auto& files = fontFiles();
    // The map's weak owner was emptied as the last strong one let go.
    auto found = files.find(name);
    if (found != files.end() && (!found->second || found->second.get() == this))
        files.erase(found);
}

bool FontFile::pollLoad()
{
    if (pendingPath.empty())
        return false;
    void* data = nullptr;
    std::uint32_t size = 0;
    int answer = FileLoader::fetch(pendingPath.c_str(), &fileBuffer, &data, &size);
    if (answer == kLoadPending)
        return true;
    // Cleared for a failed read too, which ends the polling and makes the destructor free instead
    // of cancel.
    pendingPath.clear();
    if (answer == kLoadDone) {
        fileData = static_cast<const unsigned char*>(data);
        FT_Face opened = nullptr;
        if (FT_New_Memory_Face(freeTypeLibrary(), fileData, static_cast<FT_Long>(size), 0, &opened) == 0)
            face = opened;
    }
    return false;
}

SharedPtr<FontFile> shareFontFile(const std::string& fontName)
{
    auto& files = fontFiles();
    auto found = files.find(fontName);
    if (found != files.end() && found->second)
        return found->second;
    SharedPtr<FontFile> file(new FontFile(fontName));
    files.insert_or_assign(fontName, file.weak());
    return file;
}

bool anyFontFileLoading()
{
    bool loading = false;
    for (auto& [fontName, file] : fontFiles())
        if (file && file->pollLoad())
            loading = true;
    return loading;
}

void closeFontFaces()
{
    for (auto& [fontName, file] : fontFiles()) {
        if (file && file->face) {
            FT_Done_Face(file->face);
            // Cleared so that the destructor, which may run later, does not close the face again.
            file->face = nullptr;
        }
    }
}

} // namespace kesto
