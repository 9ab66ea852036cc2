/*
 * Turns a sequence of begin, attribute and end calls into indented XML in an OutputBuffer.
 * beginElement leaves its start tag unfinished so that attributes can still be appended, and the
 * next begin or end call decides how that tag is closed. Two pieces of state carry this from call
 * to call: startTagOpen_ tells whether a tag still waits for its ending, and openNames_ keeps the
 * names for the closing tags and, by its size, the indent depth.
 */
#include "core/xml_writer.h"

#include "core/output_buffer.h"

#include <charconv>

namespace kesto {

XmlWriter::XmlWriter(OutputBuffer* buffer)
    : buffer_(buffer ? buffer : new OutputBuffer()), ownsBuffer_(buffer == nullptr)
{
}

XmlWriter::~XmlWriter()
{
    if (ownsBuffer_)
        delete buffer_;
}

void XmlWriter::beginElement(const char* name)
{
    // The parent's tag is still unfinished only when this is its first child. After a sibling the
    // flag is already false, so no second '>' is written.
    if (startTagOpen_) {
        buffer_->put('>');
        writeRawText(newline_);
    }
    // Measured before the push: a root gets no tab, its child one.
    writeIndent(openNames_.size());
    openNames_.emplace_back(name);
    buffer_->put('<');
    writeRawText(name);
    startTagOpen_ = true;
}

void XmlWriter::endElement()
{
    if (openNames_.empty())
        return;
    // Moved out before the pop destroys it. Popping first makes the size equal the depth at which
    // the start tag was written, so both tags line up.
    std::string name = std::move(openNames_.back());
    openNames_.pop_back();
    if (startTagOpen_) {
        writeRawText(selfClosePrefix_);
        writeRawText("/>");
        writeRawText(newline_);
        // Without this, the parent's own end would be taken for that of a childless element.
        startTagOpen_ = false;
        return;
    }
    writeIndent(openNames_.size());
    writeRawText("</");
    writeRawText(name);
    buffer_->put('>');
    writeRawText(newline_);
}

void XmlWriter::writeIndent(std::size_t depth)
{
    if (indent_.empty())
        return;
    for (std::size_t i = 0; i < depth; ++i)
        writeRawText(indent_);
}

void XmlWriter::writeStringAttribute(const char* name, const std::string& value)
{
    writeAttribute(name, [&] { writeEscapedText(value); });
}

void XmlWriter::writeStringAttribute(const char* name, const char* value)
{
    writeAttribute(name, [&] { writeEscapedText(value ? value : ""); });
}

void XmlWriter::writeParsedTextAttribute(const char* name, std::string_view value)
{
    // Ampersands and angle brackets pass through; a double quote would end the value early.
    writeAttribute(name, [&] {
        for (char c : value) {
            if (c == '"')
                writeEscapedChar(c);
            else
                buffer_->put(static_cast<std::uint8_t>(c));
        }
    });
}

void XmlWriter::writeCharAttribute(const char* name, char value)
{
    writeAttribute(name, [&] { writeEscapedChar(value); });
}

void XmlWriter::writeIntAttribute(const char* name, std::int32_t value)
{
    writeAttribute(name, [&] { writeInt(value); });
}

void XmlWriter::writeUIntAttribute(const char* name, std::uint32_t value)
{
    writeAttribute(name, [&] { writeUnsigned(value); });
}

void XmlWriter::writeFloatAttribute(const char* name, float value)
{
    writeAttribute(name, [&] { writeFloat(value); });
}

void XmlWriter::writeWideStringAttribute(const char* name, std::u16string_view value)
{
    writeAttribute(name, [&] { writeEscapedWideText(value); });
}

void XmlWriter::writeMutedAttribute(std::uint8_t muted)
{
    // Widened to a number first: 1 gives the digit '1', not a byte of value 1.
    writeAttribute("muted", [&] { writeInt(muted); });
}

void XmlWriter::writeInt(std::int32_t value)
{
    char text[16];
    // to_chars adds no terminator, so the length comes from the end it returns. The longest value,
    // -2147483648, takes 11 characters.
    writeEscapedText(std::string_view(text, std::to_chars(text, text + sizeof text, value).ptr - text));
}

void XmlWriter::writeUnsigned(std::uint32_t value)
{
    char text[16];
    writeEscapedText(std::string_view(text, std::to_chars(text, text + sizeof text, value).ptr - text));
}

void XmlWriter::writeFloat(float value)
{
    // The C library's general format, without its dependence on the locale.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::general, 17);
    writeEscapedText(std::string_view(text, end.ptr - text));
}

void XmlWriter::writeEscapedChar(char c)
{
    switch (c) {
    case '"':
        writeRawText("&quot;");
        break;
    case '&':
        writeRawText("&amp;");
        break;
    case '\'':
        writeRawText("&apos;");
        break;
    case '<':
        writeRawText("&lt;");
        break;
    case '>':
        writeRawText("&gt;");
        break;
    default:
        buffer_->put(static_cast<std::uint8_t>(c));
        break;
    }
}

void XmlWriter::writeEscapedWideChar(char16_t unit)
{
    // Below 0x80 the narrowing keeps the value, and the markup characters reach their entities.
    if (unit < 0x80)
        writeEscapedChar(static_cast<char>(unit));
    else
        buffer_->putUtf8(unit);
}

void XmlWriter::writeEscapedWideText(std::u16string_view text)
{
    for (char16_t unit : text)
        writeEscapedWideChar(unit);
}

void XmlWriter::writeEscapedText(std::string_view text)
{
    for (char c : text)
        writeEscapedChar(c);
}

void XmlWriter::writeRawText(std::string_view text)
{
    for (char c : text)
        buffer_->put(static_cast<std::uint8_t>(c));
}

} // namespace kesto
