#pragma once

namespace kesto {

class OutputBuffer;
class Profile;
class XmlWriter;
struct XmlElement;

// The file "profiles.kvs" that holds every saved profile: a "profiles" root
// with the "active" and "selected" ids (unsigned, -1 as 4294967295), one
// "profile" element per profile other than the default one ("name" and
// "slot"), and in each the "section" elements of its sections. The text is
// scrambled as a whole, the key position starting at its length, as the
// document reader expects. The ProfileManager drives these steps and keeps
// the busy flags.
namespace ProfilesFile {

// Requests the file, a loose file before the archives; true when the read
// was started or queued.
bool beginLoad();
// True while the read is pending. Once the bytes are there they are parsed
// and the profiles they hold are created, then the active and selected ones
// chosen; a missing, unreadable or malformed file changes nothing.
bool pollLoad();
// Creates the profiles and the choice the document's root describes.
void applyDocument(const XmlElement* root);

// The document of every profile but the default one, with the active and
// selected ids, as the file holds it before scrambling.
void writeDocument(XmlWriter& writer);
// Writes the document of every profile and starts writing it to the file;
// true while the write is pending. A failed write keeps the old file.
bool save();
// Continues the write; true while it is pending.
bool pollSave();
// The "profile" element of one profile, left open for its sections.
void writeProfile(XmlWriter& writer, const Profile& profile);
// Scrambles the buffer in place, the key position starting at its size and
// running on across its blocks.
void scrambleOutput(OutputBuffer& buffer);
// Ends a pending read or write; the file on disk stays as it was.
void abandon();

} // namespace ProfilesFile
} // namespace kesto
