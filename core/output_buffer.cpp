/*
 * Fills the buffer byte by byte and reports its contents. Appends end in put, which alone adds
 * blocks; currentBlock_ and usedBytes_ mark the end of the data, and the sizes are derived from
 * them. Clearing ends a disk write first, since that write reads straight from the blocks.
 */
#include "core/output_buffer.h"

namespace kesto {

void OutputBuffer::put(std::uint8_t byte)
{
    if (locked_)
        return;
    if (blocks_.empty())
        blocks_.push_back(std::make_unique<std::uint8_t[]>(kBlockSize));
    // The step to a new block waits for the next byte, so exactly 16384 bytes stay one full block
    // with no empty one after it.
    if (usedBytes_ == kBlockSize) {
        ++currentBlock_;
        usedBytes_ = 0;
        if (blocks_.size() <= currentBlock_)
            blocks_.push_back(std::make_unique<std::uint8_t[]>(kBlockSize));
    }
    blocks_[currentBlock_][usedBytes_++] = byte;
}

void OutputBuffer::putUtf8(char16_t unit)
{
    if (unit < 0x80) {
        put(static_cast<std::uint8_t>(unit));
    } else if (unit < 0x800) {
        put(static_cast<std::uint8_t>(0xC0 | unit >> 6));
        put(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
    } else {
        put(static_cast<std::uint8_t>(0xE0 | unit >> 12));
        put(static_cast<std::uint8_t>(0x80 | (unit >> 6 & 0x3F)));
        put(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
    }
}

void OutputBuffer::clear()
{
    abandonWrite();
    blocks_.clear();
    currentBlock_ = 0;
    usedBytes_ = 0;
    locked_ = false;
}

std::uint32_t OutputBuffer::blockBytes(std::size_t index) const
{
    return static_cast<std::uint32_t>(index == currentBlock_ ? usedBytes_ : kBlockSize);
}

std::size_t OutputBuffer::size() const
{
    // Blocks before the current one are full: 20000 bytes are one block of 16384 plus 3616.
    return blocks_.empty() ? 0 : currentBlock_ * kBlockSize + usedBytes_;
}

std::string OutputBuffer::joined() const
{
    std::string bytes;
    bytes.reserve(size());
    for (std::size_t index = 0; index < blockCount(); ++index)
        bytes.append(reinterpret_cast<const char*>(block(index)), blockBytes(index));
    return bytes;
}

} // namespace kesto
