#pragma once

#include "core/shared_ptr.h"

#include <string>

struct FT_FaceRec_;

namespace kesto {

// One font file, "kesto_win\fonts\NAME.ftf", read whole through the file
// layer and opened by FreeType from memory. Every size of a font shares its
// file; the file goes with the last font of its name.
class FontFile {
public:
    // Requests the file; a name that could reach outside the fonts folder is
    // not requested (the file then simply has no face).
    explicit FontFile(std::string fontName);
    // Cancels a request still pending, else closes the face and frees the
    // file's bytes; forgets the file's entry in the font-file map.
    ~FontFile();

    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // While the request is pending: fetches it and, once the bytes are there,
    // opens the face. True while still loading; a refused or failed read ends
    // the load without a face.
    bool pollLoad();

    // Null until the file has arrived and opened.
    FT_FaceRec_* face = nullptr;
    std::string name;
    // The path while its request is outstanding; empty otherwise.
    std::string pendingPath;
    // The whole file, kept for the life of the face, which reads from it.
    void* fileBuffer = nullptr;
    const unsigned char* fileData = nullptr;
};

// The file of that name, shared with the fonts that already use it, or newly
// requested.
SharedPtr<FontFile> shareFontFile(const std::string& fontName);

// Polls every font file (each of them, with no early exit); true while any of
// them is still loading.
bool anyFontFileLoading();

// Closes the faces of the files still held (the library is being stopped).
void closeFontFaces();

} // namespace kesto
